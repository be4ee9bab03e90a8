// mergefarm: the program. Reads the command line and plays in a window or headless.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/program.h"

int main(int argc, char** argv) {
    // Balance runs start this very program again for each game.
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) self = argv[0];
    return mf::app::RunProgram(std::vector<std::string>(argv + 1, argv + argc), self.string());
}
