// mergefarm: the program. For now it only knows who it is; the window and the headless run join it
// as the game grows.
#include <cstdio>
#include <cstring>

namespace {
void PrintHelp() {
    std::printf(
        "Usage: mergefarm [options]\n"
        "An idle merge-farm game.\n\n"
        "  --help       show this help and exit\n"
        "  --version    print the version and exit\n");
}
}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            PrintHelp();
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("mergefarm %s\n", MF_VERSION);
            return 0;
        }
        std::fprintf(stderr, "mergefarm: unknown option '%s' (see --help)\n", argv[i]);
        return 2;
    }
    PrintHelp();
    return 0;
}
