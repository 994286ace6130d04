/*
 * Turns script text into a list of commands, or into the first fault with its file and line.
 * Loading reads the file and hands the text to the parser, which cuts it into lines, drops
 * comments and blanks, and parses each remaining line as a time, a verb and that verb's arguments.
 * The helpers consume words from one shared cursor, so the order of their calls is the grammar.
 * They report faults by throwing, and the line loop catches the fault and adds the position. The
 * latest absolute time is carried from line to line to keep such times in order.
 */
#include "host/desktop/Script.h"
#include "engine/core/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace desktop {
namespace {

struct VerbWord {
    Verb verb;
    const char* word;
};

// Read in both directions, by parseLine (word to verb) and verbName (verb to word). A new verb
// needs a row here and a case in parseLine's switch.
constexpr VerbWord kVerbs[] = {
    {Verb::Tap, "tap"},         {Verb::Down, "down"},       {Verb::Move, "move"},
    {Verb::Up, "up"},           {Verb::Cancel, "cancel"},   {Verb::Drag, "drag"},
    {Verb::Hold, "hold"},       {Verb::Moves, "moves"},     {Verb::Release, "release"},
    {Verb::Rub, "rub"},         {Verb::Back, "back"},       {Verb::Host, "host"},
    {Verb::Background, "background"}, {Verb::Foreground, "foreground"},
    {Verb::Shot, "shot"},       {Verb::Dump, "dump"},       {Verb::Quit, "quit"},
    {Verb::Reload, "reload"},
};

// A fault on the line being parsed.
struct LineFault {
    // Holds the reason alone; parseScript adds the file name and line number.
    std::string what;
};

// Drops a `#` comment; a `#` inside a double-quoted string (a JSON text) is kept.
std::string_view stripComment(std::string_view line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // A backslash inside quotes hides the next character, so \" does not close the string and
        // a # after it is still kept.
        if (quoted && c == '\\') {
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == '#' && !quoted) {
            return line.substr(0, i);
        }
    }
    return line;
}

// Counting '\r' as a space lets files with CRLF line ends parse like those with LF, as lines are
// cut at '\n' alone.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The words of a line, read one at a time; `rest()` gives the unread text as it stands.
class Words {
public:
    explicit Words(std::string_view text) : text_(text) {}
    bool atEnd() { skip(); return pos_ >= text_.size(); }
    // Gives the next word without consuming it, and an empty view at the end of the line; callers
    // test for empty before looking at its first character.
    std::string_view peek() {
        skip();
        size_t end = pos_;
        while (end < text_.size() && !isSpace(text_[end])) ++end;
        return text_.substr(pos_, end - pos_);
    }
    std::string_view next() {
        std::string_view w = peek();
        pos_ += w.size();
        return w;
    }
    // Leaves the text unread, so atEnd() stays false after it.
    std::string_view rest() { skip(); return trim(text_.substr(pos_)); }

private:
    void skip() { while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_; }
    std::string_view text_;
    size_t pos_ = 0;
};

// One leading '+' is dropped before reading, so "+0.5" and "0.5" give the same value. Callers for
// whom the sign matters look at the word's first character themselves.
std::optional<double> number(std::string_view word) {
    if (word.empty()) return std::nullopt;
    if (word.front() == '+') word.remove_prefix(1);
    return engine::readDecimal(word);
}

bool endsWith(std::string_view s, std::string_view suffix) {
    // Strictly longer, so a bare ".png" with no name before it does not pass.
    return s.size() > suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string quoted(std::string_view word) { return "'" + std::string(word) + "'"; }

// The names "after" may use, for the line being parsed; empty: any name.
struct Screens {
    // A reference, not a copy: the list passed to parseScript must last for the whole parse.
    const std::vector<std::string>& names;
    bool knows(std::string_view name) const {
        return names.empty() || std::find(names.begin(), names.end(), name) != names.end();
    }
    std::string list() const {
        std::string out;
        for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
        return out;
    }
};

When parseWhen(Words& words, double& lastAt, const Screens& screens) {
    const std::string_view first = words.next();
    When when;
    if (first == "after") {
        when.kind = When::Kind::AfterScene;
        const std::string_view scene = words.next();
        if (scene.empty()) throw LineFault{"after: expected a screen name"};
        // Catches a forgotten name, as in "after +1 back", where the delay would otherwise be
        // taken for the screen. It follows that a screen whose name reads as a number cannot be
        // used here.
        if (scene.front() == '+' || number(scene)) throw LineFault{"after: expected a screen name before " + quoted(scene)};
        if (!screens.knows(scene))
            throw LineFault{"after: no screen is named " + quoted(scene) + "; the screens are " + screens.list()};
        when.scene = std::string(scene);
        // The delay is optional and known by its '+'. In "after MainMenu back" the next word is
        // left for the verb and the delay stays 0.
        if (!words.peek().empty() && words.peek().front() == '+') {
            const std::string_view delay = words.next();
            const auto t = number(delay);
            if (!t) throw LineFault{"after " + when.scene + ": bad delay " + quoted(delay)};
            when.seconds = *t;
        }
        return when;
    }
    const auto t = number(first);
    if (!t) throw LineFault{"expected a time (12.5, +0.5 or after SCENE [+T]), not " + quoted(first)};
    if (*t < 0.0) throw LineFault{"time " + std::string(first) + " is negative"};
    if (first.front() == '+') {
        when.kind = When::Kind::AfterPrevious;
    } else {
        when.kind = When::Kind::At;
        // Absolute times are compared with each other alone; relative and "after" lines leave
        // lastAt as it was. After "10 ..." and "+5 ...", "12 ..." is accepted and "9 ..." refused.
        // Equal times are allowed.
        if (*t < lastAt)
            throw LineFault{"time " + std::string(first) + " is before the time of an earlier line"};
        lastAt = *t;
    }
    when.seconds = *t;
    return when;
}

// X Y in design points, or a node name or path.
Target parseTarget(Words& words, std::string_view verb, const char* what) {
    const std::string_view w = words.next();
    if (w.empty()) throw LineFault{std::string(verb) + ": expected " + what + " (X Y or a node)"};
    Target t;
    // A first word that reads as a number is X and requires a Y: "480 320" is a point,
    // "MainMenu/play" a node. Whether the node exists is not checked here.
    if (const auto x = number(w)) {
        const std::string_view yw = words.next();
        const auto y = number(yw);
        if (!y) throw LineFault{std::string(verb) + ": expected Y after X " + std::string(w)};
        t.x = static_cast<float>(*x);
        t.y = static_cast<float>(*y);
        return t;
    }
    t.isNode = true;
    t.node = std::string(w);
    return t;
}

int parseCount(Words& words, std::string_view verb) {
    const std::string_view w = words.next();
    if (w.empty()) throw LineFault{std::string(verb) + ": expected a count"};
    int n = 0;
    // from_chars stops at the first character it cannot use, so the end must be checked too: "3x"
    // and "2.5" are refused. So is "+3", as it takes no plus sign, and a number too large for int
    // comes back as an error.
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), n);
    if (ec != std::errc() || end != w.data() + w.size() || n < 1)
        throw LineFault{std::string(verb) + ": the count must be a whole number of at least 1, not " + quoted(w)};
    return n;
}

std::string parseFile(Words& words, std::string_view verb, std::string_view suffix) {
    const std::string_view w = words.next();
    if (w.empty()) throw LineFault{std::string(verb) + ": expected a file name ending in " + std::string(suffix)};
    if (!endsWith(w, suffix))
        throw LineFault{std::string(verb) + ": the file name " + quoted(w) + " must end in " + std::string(suffix)};
    // The file goes inside the output folder (--shots), nowhere else.
    const std::filesystem::path path{std::string(w)};
    // Compares whole path parts, so "../a.png" is refused while "a..b.png" is an ordinary name.
    const bool climbs = std::any_of(path.begin(), path.end(), [](const auto& part) { return part == ".."; });
    if (path.is_absolute() || path.has_root_name() || climbs)
        throw LineFault{std::string(verb) + ": the file name " + quoted(w) +
                        " must stay inside the output folder (no absolute path, no ..)"};
    return std::string(w);
}

// Reads one line that has already been stripped and is not empty. `lastAt` is both input and
// output, so lines must be parsed in file order.
Command parseLine(std::string_view text, double& lastAt, const Screens& screens) {
    Words words(text);
    Command c;
    c.when = parseWhen(words, lastAt, screens);
    const std::string_view verb = words.next();
    if (verb.empty()) throw LineFault{"expected a verb after the time"};
    bool known = false;
    for (const auto& v : kVerbs)
        if (verb == v.word) {
            c.verb = v.verb;
            known = true;
        }
    if (!known) throw LineFault{"unknown verb " + quoted(verb)};

    switch (c.verb) {
    case Verb::Tap: case Verb::Down: case Verb::Move: case Verb::Up: case Verb::Cancel:
    case Verb::Hold:
        c.a = parseTarget(words, verb, "a place");
        break;
    case Verb::Drag: {
        c.a = parseTarget(words, verb, "the start");
        c.b = parseTarget(words, verb, "the end");
        // Without a duration the command keeps its default of 0.5 seconds. A '+' is refused
        // because it marks delays elsewhere in the script.
        if (!words.atEnd()) {
            const std::string_view w = words.next();
            const auto s = number(w);
            if (!s || w.front() == '+') throw LineFault{"drag: expected a duration in seconds, not " + quoted(w)};
            if (*s <= 0.0) throw LineFault{"drag: the duration must be more than 0 seconds"};
            c.seconds = *s;
        }
        break;
    }
    case Verb::Moves: case Verb::Rub:
        // The place comes first and takes one word or two: in "moves 480 320 3" the count is 3, as
        // it is in "moves MainMenu/play 3".
        c.a = parseTarget(words, verb, "a place");
        c.count = parseCount(words, verb);
        break;
    case Verb::Host:
        c.text = std::string(words.rest());
        if (c.text.empty()) throw LineFault{"host: expected a message in the bridge's JSON form"};
        // Returns before the check for leftover words, which would refuse the message, since
        // rest() does not consume it.
        return c;  // the message is the rest of the line
    case Verb::Shot:
        c.text = parseFile(words, verb, ".png");
        break;
    case Verb::Dump:
        c.text = parseFile(words, verb, ".json");
        break;
    case Verb::Release: case Verb::Back: case Verb::Background: case Verb::Foreground:
    case Verb::Quit: case Verb::Reload:
        break;
    }
    // Extra words are a fault and not ignored, so "back 5" is refused instead of running as
    // "back".
    if (!words.atEnd()) throw LineFault{std::string(verb) + ": unexpected " + quoted(words.peek())};
    return c;
}

}  // namespace

// The returned pointer is to a string literal and stays valid for the whole run.
const char* verbName(Verb verb) {
    for (const auto& v : kVerbs)
        if (v.verb == verb) return v.word;
    return "?";
}

std::string ScriptError::message() const {
    if (line <= 0) return "script " + file + ": " + what;
    return "script " + file + ":" + std::to_string(line) + ": " + what;
}

// Stops at the first fault. Text with no commands gives an empty script and no error, so callers
// must look at `error` and not at the number of commands.
ParseResult parseScript(std::string_view text, std::string file, const std::vector<std::string>& screens) {
    const Screens known{screens};
    ParseResult result;
    result.script.file = file;
    double lastAt = 0.0;
    int lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        const size_t nl = text.find('\n');
        const std::string_view raw = text.substr(0, nl);
        // A last line without '\n' is still parsed, and a final '\n' adds no extra line.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        const std::string_view line = trim(stripComment(raw));
        if (line.empty()) continue;
        try {
            Command c = parseLine(line, lastAt, known);
            c.line = lineNo;
            result.script.commands.push_back(std::move(c));
        } catch (const LineFault& fault) {
            // Drops the commands already parsed, so a faulty script is never partly run.
            result.script.commands.clear();
            result.error = ScriptError{file, lineNo, fault.what};
            return result;
        }
    }
    return result;
}

ParseResult loadScript(const std::string& path, const std::vector<std::string>& screens) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ParseResult r;
        r.script.file = path;
        r.error = ScriptError{path, 0, "cannot be read"};
        return r;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The parser works on views into this temporary string, which lasts until the call returns;
    // commands and errors keep their own copies of the text.
    return parseScript(text.str(), path, screens);
}

}  // namespace desktop
