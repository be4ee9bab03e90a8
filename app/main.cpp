// mergefarm: the program. Reads the command line and plays in a window or headless.
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/runs.h"

int main(int argc, char** argv) {
    using namespace mf::app;
    const ParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok()) {
        std::fprintf(stderr, "mergefarm: %s (see --help)\n", parsed.error.c_str());
        return 2;
    }
    const Options& options = parsed.options;
    if (options.showHelp) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::printf("mergefarm %s\n", MF_VERSION);
        return 0;
    }
    return options.headless ? RunHeadless(options) : RunInWindow(options);
}
