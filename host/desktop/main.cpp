// lumisette: plays the game in a window, or on the virtual clock with --headless. See --help.

#include <cstdio>

#include "host/desktop/Options.h"
#include "host/desktop/Runner.h"

int main(int argc, char** argv) {
    const desktop::OptionsResult parsed = desktop::parseOptions(argc, argv);
    if (parsed.error) {
        std::fprintf(stderr, "lumisette: %s (see lumisette --help)\n", parsed.error->c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(desktop::helpText().c_str(), stdout);
        return 0;
    }
    desktop::Runner runner(parsed.options);
    return runner.run();
}
