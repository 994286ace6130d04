#pragma once
// The runner's command line. Every option takes its value as the next word or after "=":
// "--seed 7" or "--seed=7". A bad option or value is reported and the runner exits with 2.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct Options {
    bool help = false;
    bool headless = false;
    bool demo = false;                 // run the built-in demo even when the game is built
    bool verbose = false;              // the game's own log lines on the terminal too
    bool lenient = false;              // script lines that cannot act warn instead of failing
    bool parentalGate = false;         // links out of the game wait for a grown-up's answer
    bool draw = false;                 // headless: compose every frame, trace "frames" per screen
    std::string script;                // input script; empty: the game runs untouched
    std::optional<double> until;       // virtual seconds; unset: when the script ends, or 60
    std::string trace;                 // trace file, "-" for standard output; empty: no trace
    std::string shots;                 // folder of "shot" and "dump" files; empty: current folder
    std::string record;                // write what the player did as a script here; empty: no
    std::string audioOut;              // headless: write the run's sound here (WAV); empty: no
    std::string data;                  // writable folder; empty: the user's data folder
    std::string assets;                // assets folder; empty: found beside the executable
    std::uint64_t seed = 1;            // seed of the game's random draws
    int width = 960, height = 640;     // frame size in pixels
    std::string promoServer;           // base URL of the promotion server; empty: built-in
    int bannerHeight = 100;            // pixels reported for a banner; 0: never answered
    double interstitialClose = 1.0;    // seconds until the interstitial closes; < 0: never
};

struct OptionsResult {
    Options options;
    std::optional<std::string> error;  // what is wrong, for a message on stderr
};

// Parses argv[1..argc-1].
OptionsResult parseOptions(int argc, const char* const* argv);
// The text of --help: usage and every option with its default.
std::string helpText();

}  // namespace desktop
