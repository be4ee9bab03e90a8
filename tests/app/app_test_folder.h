#pragma once
// A temporary folder of one test's own, emptied before and removed after. The process id in its
// name keeps two runs of the tests on one machine (two checkouts, say) out of each other's saves.
#include <unistd.h>

#include <filesystem>
#include <string>

namespace mf::app::test {

class TestFolder {
public:
    explicit TestFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TestFolder() { std::filesystem::remove_all(path_); }
    std::string operator/(const std::string& file) const { return (path_ / file).string(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace mf::app::test
