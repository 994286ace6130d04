/*
 * Reads the command line into Options and prints the help, both from one table. parseOptions finds
 * an argument's row, settles its value and passes it to the row's apply function, which checks it
 * and either stores it or returns the fault as text. helpText walks the same rows, so a new row is
 * at once accepted and listed. The first fault ends the parse and comes back in the result's
 * error.
 */
#include "host/desktop/Options.h"
#include "engine/core/Numbers.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>

namespace desktop {
namespace {

// Applies a value; returns what is wrong with it, or an empty text.
using Apply = std::function<std::string(Options&, std::string_view)>;

// A null value marks a flag: parseOptions then takes no further argument, refuses an "=value" and
// calls apply with an empty text. apply returns only the fault's wording; the option's name and
// the refused value are added around it.
struct OptionInfo {
    const char* name;   // with the leading "--"
    const char* value;  // the value's placeholder in --help; null for a flag
    const char* help;
    Apply apply;
};

// Succeeds only when the whole text is the number. "12px" fails because reading stops at the "p",
// and a leading space or "+" is refused as well. A number too large for T fails rather than
// wrapping, and for an unsigned T so does "-1".
template <class T>
std::optional<T> whole(std::string_view text) {
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<double> decimal(std::string_view text) {
    return engine::readDecimal(text);
}

// Makes the apply function for an option that is stored as plain text in the given member. An
// empty value, as in "--script=", is refused, so an empty member can only mean that the option was
// not given a value here.
Apply text(std::string Options::*field) {
    return [field](Options& o, std::string_view v) -> std::string {
        if (v.empty()) return "needs a value";
        o.*field = std::string(v);
        return {};
    };
}

// Built on the first call and never changed after, so parseOptions may hold a pointer to a row.
// The order of the rows is the order of the help.
const std::vector<OptionInfo>& options() {
    static const std::vector<OptionInfo> all = {
        {"--headless", nullptr, "run on the virtual clock, with no window",
         [](Options& o, std::string_view) { o.headless = true; return std::string(); }},
        {"--script", "FILE", "input script; without one the game runs untouched", text(&Options::script)},
        {"--until", "SECONDS", "stop at this virtual time (default: when the script ends, or 60)",
         [](Options& o, std::string_view v) -> std::string {
             const auto s = decimal(v);
             // The missing value is tested first, since reading an empty optional is undefined.
             if (!s || *s < 0.0) return "expects a number of seconds, 0 or more";
             o.until = *s;
             return {};
         }},
        {"--trace", "FILE", "write the trace, one JSON object a line; \"-\" is standard output",
         text(&Options::trace)},
        {"--record", "FILE", "write what the player does (in the window, or what a script does) as a\n"
                             "script that --headless --script FILE plays again",
         text(&Options::record)},
        {"--audio-out", "FILE.wav", "headless: write the whole run's sound, as mixed, to this WAV file (44,100 Hz\n"
                                    "16-bit stereo), 1/30 s of it each frame on the virtual clock",
         text(&Options::audioOut)},
        {"--shots", "DIR", "where \"shot\" and \"dump\" write their files (default: the current folder;\n"
                           "the no-display walk: DATA/screenshots)",
         text(&Options::shots)},
        {"--data", "DIR", "the writable folder: settings store, captures, downloads, gallery\n"
                          "(default: $XDG_DATA_HOME/lumisette or ~/.local/share/lumisette)",
         text(&Options::data)},
        {"--assets", "DIR", "the assets (default: those built beside the executable)", text(&Options::assets)},
        {"--seed", "N", "seed of the game's random draws (default 1)",
         [](Options& o, std::string_view v) -> std::string {
             // The unsigned type does the range check: a minus sign does not parse, so 0 needs no
             // test of its own.
             const auto n = whole<std::uint64_t>(v);
             if (!n) return "expects a whole number, 0 or more";
             o.seed = *n;
             return {};
         }},
        {"--window", "WxH", "frame size in pixels (default 960x640)",
         [](Options& o, std::string_view v) -> std::string {
             // Splits at the first "x": "960x640" gives 960 and 640, while "960x640x2" fails
             // because "640x2" is not a whole number.
             const size_t x = v.find('x');
             // The test for a missing "x" has to come before substr: npos + 1 wraps to 0, and for
             // "960" the height would then be read from the whole text.
             const auto w = x == std::string_view::npos ? std::nullopt : whole<int>(v.substr(0, x));
             const auto h = x == std::string_view::npos ? std::nullopt : whole<int>(v.substr(x + 1));
             if (!w || !h || *w < 1 || *h < 1 || *w > 16384 || *h > 16384)
                 return "expects WIDTHxHEIGHT in pixels, each from 1 to 16384";
             // Stored only once both numbers have passed, so a refused value changes neither.
             o.width = *w;
             o.height = *h;
             return {};
         }},
        {"--promo-server", "URL", "base address of the promotion server (default: the built-in one in a window, none headless)",
         [](Options& o, std::string_view v) -> std::string {
             // Only the start of the text is tested, in lower case; the rest of the address is
             // stored as it stands.
             if (!v.starts_with("http://") && !v.starts_with("https://"))
                 return "expects an http:// or https:// address";
             o.promoServer = std::string(v);
             return {};
         }},
        {"--banner-height", "PX", "the host's banner height report (default 100; 0: never answers)",
         [](Options& o, std::string_view v) -> std::string {
             const auto n = whole<int>(v);
             // 0 is let through on purpose of the range: the desktop host takes it to mean that
             // banner requests get no answer.
             if (!n || *n < 0 || *n > 10000) return "expects a whole number of pixels from 0 to 10000";
             o.bannerHeight = *n;
             return {};
         }},
        {"--interstitial-close", "SECONDS",
         "the host reports the interstitial closed after this long (default 1.0; negative: never)",
         [](Options& o, std::string_view v) -> std::string {
             const auto s = decimal(v);
             // Negative numbers pass, unlike for --until: the desktop host then never queues the
             // closing answer.
             if (!s) return "expects a number of seconds";
             o.interstitialClose = *s;
             return {};
         }},
        {"--lenient", nullptr,
         "script lines that cannot act (no such node, not reached before --until, no finger\n"
         "down) only warn; without it they end the run with exit 1",
         [](Options& o, std::string_view) { o.lenient = true; return std::string(); }},
        {"--draw", nullptr, "headless: compose every frame at the --window size as the window would, and\n"
                            "trace each screen's compose times (\"frames\") at its exit and at the end",
         [](Options& o, std::string_view) { o.draw = true; return std::string(); }},
        {"--parental-gate", nullptr,
         "every link out of the game (store, rate-us, privacy page) first asks a grown-up to\n"
         "pick the answer to a sum in words (stored as \"parentalGate\"; off without it)",
         [](Options& o, std::string_view) { o.parentalGate = true; return std::string(); }},
        {"--demo", nullptr, "run the built-in demo application instead of the game",
         [](Options& o, std::string_view) { o.demo = true; return std::string(); }},
        {"--verbose", nullptr, "show the game's own log lines on the terminal too; without it the terminal\n"
                               "shows warnings and errors only (every line goes to the trace and to\n"
                               "DATA/lumisette.log)",
         [](Options& o, std::string_view) { o.verbose = true; return std::string(); }},
        {"--help", nullptr, "show this text",
         [](Options& o, std::string_view) { o.help = true; return std::string(); }},
    };
    return all;
}

}  // namespace

// Starts at 1 because argv[0] is the program. After a fault the options read before it are already
// stored, so error must be looked at before options is used. An option given twice keeps the later
// value. --help does not end the loop, so a bad argument after it is still reported.
OptionsResult parseOptions(int argc, const char* const* argv) {
    OptionsResult r;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::optional<std::string_view> inlineValue;
        // Splits at the first "=" only, so the value may hold more of them: "--data=a=b" gives
        // "--data" and "a=b". The views point into argv and copy nothing.
        if (const size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        if (arg == "-h") arg = "--help";
        const OptionInfo* option = nullptr;
        // Names must match in full; a shortened option is unknown.
        for (const auto& s : options())
            if (arg == s.name) option = &s;
        if (!option) {
            // Tells a mistyped option from a stray word such as a bare file name.
            r.error = arg.starts_with("-") ? "unknown option " + std::string(arg)
                                           : "unexpected argument " + std::string(arg);
            return r;
        }
        std::string_view value;
        if (option->value) {
            // Tested by presence, not by content: "--seed=" has an empty inline value, which goes
            // to the row's own check and does not take the next argument.
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < argc) {
                // The next argument is taken whatever it starts with, which is what lets
                // "--interstitial-close -1" and "--trace -" work. Moving i on keeps it from being
                // read as an option itself.
                value = argv[++i];
            } else {
                r.error = std::string(option->name) + " needs a value (" + option->value + ")";
                return r;
            }
        } else if (inlineValue) {
            r.error = std::string(option->name) + " takes no value";
            return r;
        }
        // For "--seed abc" the parts join to: --seed expects a whole number, 0 or more, not "abc".
        if (std::string fault = option->apply(r.options, value); !fault.empty()) {
            r.error = std::string(option->name) + " " + fault + ", not \"" + std::string(value) + "\"";
            return r;
        }
    }
    return r;
}

std::string helpText() {
    std::string out =
        "usage: lumisette [options]\n"
        "  Without --headless the game plays in a window; with no display it says so and walks\n"
        "  through every screen headless, writing a picture of each (01-Policy.png ...) into\n"
        "  --shots or DATA/screenshots, replacing the last walk's, and prints the folder's name.\n\n"
        "options:\n";
    // Descriptions start in column 28, counted from 0. "  --headless" has 12 characters and gets
    // 16 spaces.
    for (const auto& s : options()) {
        std::string left = std::string("  ") + s.name + (s.value ? std::string(" ") + s.value : "");
        // A left part of 28 characters or more would touch the description, so the description
        // moves to a line of its own: "  --interstitial-close SECONDS" has 30.
        if (left.size() < 28) left.resize(28, ' ');
        else left += "\n" + std::string(28, ' ');
        std::string help = s.help;
        // Indents the further lines of a description to the same column. The search goes on just
        // after the newline, among the spaces put in, so no newline is handled twice.
        for (size_t nl = help.find('\n'); nl != std::string::npos; nl = help.find('\n', nl + 1))
            help.insert(nl + 1, std::string(28, ' '));
        out += left + help + "\n";
    }
    out += "\nThe script has one command a line, each after a time: 12.5 (virtual seconds since\n"
           "launch), +0.5 (after the previous line), or after SCENE [+T]. Verbs: tap, down, move,\n"
           "up, cancel, drag, hold, moves, release, rub, back, host, background, foreground,\n"
           "shot, dump, reload, quit. In the window F5 does what \"reload\" does: the screen\n"
           "on show is built again from the files on disk.\n"
           "\nExit status: 0 the run did what was asked; 1 a script line could not act (no such\n"
           "node, no finger down, not reached before --until) or the game failed; 2 a usage or\n"
           "script error. docs/runner.md has the whole interface.\n";
    return out;
}

}  // namespace desktop
