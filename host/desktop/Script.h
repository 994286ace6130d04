#pragma once
// The runner's input script: one command a line, `#` starts a comment (outside double quotes).
// A line is a time, then a verb and its arguments:
//
//   12.5 tap 480 320          at 12.5 virtual seconds since launch
//   +0.5 tap MainMenu/play    0.5 s after the previous line has finished
//   after MainMenu +1 back    1 s after the MainMenu screen's entering transition finished
//
// Parsing checks every line before anything runs; the first fault is reported as
// "script FILE:LINE: <what is wrong>". Given the names of the application's screens, an
// "after" naming no screen is such a fault. "shot" and "dump" names are relative paths that stay
// inside the output folder: an absolute path or a ".." part is refused.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// When a command starts.
struct When {
    enum class Kind { At, AfterPrevious, AfterScene } kind = Kind::At;
    double seconds = 0.0;  // At: virtual seconds since launch; otherwise the delay in seconds
    std::string scene;     // AfterScene: the screen's name ("MainMenu")
};

// A place on the screen: a point in design points, or a node resolved when the command runs.
struct Target {
    bool isNode = false;
    float x = 0.f, y = 0.f;  // design points, when !isNode
    std::string node;        // a name or a path "a/b/c", when isNode
};

enum class Verb {
    Tap, Down, Move, Up, Cancel, Drag, Hold, Moves, Release, Rub,
    Back, Host, Background, Foreground, Shot, Dump, Quit, Reload,
};

// The script word of a verb ("tap", "moves", ...).
const char* verbName(Verb verb);

struct Command {
    int line = 0;  // 1-based line number in the script file
    When when;
    Verb verb = Verb::Quit;
    Target a;             // tap, down, move, up, cancel, drag (from), hold, moves, rub
    Target b;             // drag (to); rub TOOL on TARGET: the target
    bool onTarget = false;// rub TOOL on TARGET: the tool is held and rubbed across the target
    double seconds = 0.5; // drag: how long the finger travels, in seconds
    int count = 0;        // moves, rub: number of back-and-forth moves
    std::string text;     // host: the JSON text; shot, dump: the file name
};

struct Script {
    std::string file;  // the name used in messages
    std::vector<Command> commands;
};

struct ScriptError {
    std::string file;
    int line = 0;
    std::string what;
    // "script FILE:LINE: WHAT" ("script FILE: WHAT" for a fault of the whole file, line 0)
    std::string message() const;
};

struct ParseResult {
    Script script;
    std::optional<ScriptError> error;  // set when a line is malformed; the script is then empty
};

// Parses a whole script; `file` names it in error messages. `screens`: the names "after" may
// use; empty: any name.
ParseResult parseScript(std::string_view text, std::string file, const std::vector<std::string>& screens = {});
// Reads and parses a script file; a file that cannot be read is an error at line 0.
ParseResult loadScript(const std::string& path, const std::vector<std::string>& screens = {});

}  // namespace desktop
