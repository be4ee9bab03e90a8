#pragma once
// A temporary folder of one test's own, emptied before and removed after.
#include <filesystem>
#include <string>

namespace mf::app::test {

class TestFolder {
public:
    explicit TestFolder(const std::string& name) : path_(std::filesystem::temp_directory_path() / name) {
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
