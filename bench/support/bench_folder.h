#pragma once
// A scratch folder of this bench process's own: two benches run at once (or by two people on one
// machine) must not remove each other's saves mid-run. Removed when the program ends.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace mf::bench {

class ProcessFolder {
public:
    explicit ProcessFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {}
    ~ProcessFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ProcessFolder(const ProcessFolder&) = delete;
    ProcessFolder& operator=(const ProcessFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // The path of a save nobody has written yet, in a subfolder of its own.
    std::string FreshSavePath(const char* name) const {
        std::filesystem::remove_all(path_ / name);
        return (path_ / name / "save.db").string();
    }

private:
    std::filesystem::path path_;
};

}  // namespace mf::bench
