// The runner's script parser: what each good line means, and the message and line number of
// each malformed one.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/scene/Node.h"
#include "host/desktop/Script.h"
#include "host/desktop/ScriptPlayer.h"

namespace {

using desktop::Command;
using desktop::Target;
using desktop::When;

// Gives a place as text so a whole command can be compared as one string. The "node " prefix shows
// which way the parser read it: "face" comes out as "node face", while "10 20" comes out as
// "10,20". A stream prints no trailing zeros, so 480 stays "480" and 700.25 stays "700.25".
std::string describe(const Target& t) {
    if (t.isNode) return "node " + t.node;
    std::ostringstream s;
    s << t.x << "," << t.y;
    return s.str();
}

// One line a command: "<when> <verb> <arguments>".
std::string describe(const Command& c) {
    std::ostringstream s;
    // The prefix keeps the three ways of giving a time apart, so "at 0.5" and "+0.5" can never
    // compare equal.
    switch (c.when.kind) {
    case When::Kind::At: s << "at " << c.when.seconds; break;
    case When::Kind::AfterPrevious: s << "+" << c.when.seconds; break;
    // The delay is printed even when the line gave none, which makes the default visible: "after
    // MainMenu tap play" becomes "after MainMenu +0 tap node play".
    case When::Kind::AfterScene: s << "after " << c.when.scene << " +" << c.when.seconds; break;
    }
    // The verb's name comes from the host's own table, so the comparison also checks that a verb
    // is named as it is spelt in a script.
    s << " " << desktop::verbName(c.verb);
    using desktop::Verb;
    // Each verb prints only the fields it uses. Verbs without arguments, such as release, back and
    // quit, fall to the default and add nothing after their name.
    switch (c.verb) {
    case Verb::Tap: case Verb::Down: case Verb::Move: case Verb::Up: case Verb::Cancel: case Verb::Hold:
        s << " " << describe(c.a);
        break;
    case Verb::Drag: s << " " << describe(c.a) << " to " << describe(c.b) << " in " << c.seconds; break;
    case Verb::Moves: s << " " << describe(c.a) << " x" << c.count; break;
    case Verb::Rub:
        s << " " << describe(c.a);
        // The second place means something for a rub only when onTarget is set; "1 rub girl/face
        // 8" must therefore describe itself without an " on " part.
        if (c.onTarget) s << " on " << describe(c.b);
        s << " x" << c.count;
        break;
    // The brackets mark where the text begins and ends, so a stray space or a piece of a trailing
    // comment would show up in the comparison.
    case Verb::Host: case Verb::Shot: case Verb::Dump: s << " [" << c.text << "]"; break;
    default: break;
    }
    return s.str();
}

// Parses each row as a script of its own and compares the description of its single command. The
// rows also pin the defaults: "1 drag 10 20 face" reads two numbers as the start, a node as the
// end, finds no duration and gets 0.5 seconds; "1 rub sponge on dummy" gets a count of 300.
TEST(Script, GoodLinesMeanWhatTheySay) {
    const struct {
        const char* line;
        // The expected result of describe(), not script syntax: a change to the format there has
        // to be repeated in these strings.
        const char* meaning;
    } cases[] = {
        {"12.5 tap 480 320", "at 12.5 tap 480,320"},
        {"0 tap MainMenu/play", "at 0 tap node MainMenu/play"},
        {"+0.5 tap -10 700.25", "+0.5 tap -10,700.25"},
        {"after MainMenu tap play", "after MainMenu +0 tap node play"},
        {"after LevelSelect +1.5 tap LevelUp/home", "after LevelSelect +1.5 tap node LevelUp/home"},
        {"  1\tdown 1 2  ", "at 1 down 1,2"},
        {"1 move 3 4", "at 1 move 3,4"},
        {"1 up 5 6", "at 1 up 5,6"},
        {"1 cancel 7 8", "at 1 cancel 7,8"},
        {"1 drag 10 20 30 40", "at 1 drag 10,20 to 30,40 in 0.5"},
        {"1 drag brush face 1.25", "at 1 drag node brush to node face in 1.25"},
        {"1 drag 10 20 face", "at 1 drag 10,20 to node face in 0.5"},
        {"1 hold brush", "at 1 hold node brush"},
        {"1 moves face 12", "at 1 moves node face x12"},
        {"1 moves 100 200 3", "at 1 moves 100,200 x3"},
        {"1 release", "at 1 release"},
        {"1 rub girl/face 8", "at 1 rub node girl/face x8"},
        {"1 rub sponge on dummy 250", "at 1 rub node sponge on node dummy x250"},
        {"1 rub sponge on dummy", "at 1 rub node sponge on node dummy x300"},
        {"1 rub 10 20 on 30 40 2", "at 1 rub 10,20 on 30,40 x2"},
        {"1 back", "at 1 back"},
        {"1 background  # the app leaves", "at 1 background"},
        {"+2 foreground", "+2 foreground"},
        {R"(1 host {"calling_method_name":"onCloseReturn"})", R"(at 1 host [{"calling_method_name":"onCloseReturn"}])"},
        // A # inside a JSON string is part of the message; one after it is a comment.
        {R"(1 host {"a":"#1 \"#2\""} # note)", R"(at 1 host [{"a":"#1 \"#2\""}])"},
        {"1 shot shots/menu.png", "at 1 shot [shots/menu.png]"},
        {"1 dump tree.json", "at 1 dump [tree.json]"},
        {"60 quit", "at 60 quit"},
        {"after MainMenu +2 reload", "after MainMenu +2 reload"},
    };
    for (const auto& c : cases) {
        const auto r = desktop::parseScript(c.line, "t.script");
        // An ASSERT ends the whole test, so rows after a line that fails to parse are not tried.
        // It has to come before the commands are looked at; a wrong meaning below is only an
        // EXPECT and lets the loop go on.
        ASSERT_FALSE(r.error) << c.line << ": " << r.error->message();
        // Guards the access to commands[0] on the next line, and shows that one line never yields
        // two commands.
        ASSERT_EQ(r.script.commands.size(), 1u) << c.line;
        EXPECT_EQ(describe(r.script.commands[0]), c.meaning) << c.line;
    }
}

TEST(Script, CommentsAndBlankLinesKeepLineNumbers) {
    const auto r = desktop::parseScript("# start\n\n1 tap 1 1\n   # more\n+0.5 back\n", "t.script");
    ASSERT_FALSE(r.error);
    ASSERT_EQ(r.script.commands.size(), 2u);
    EXPECT_EQ(r.script.commands[0].line, 3);
    EXPECT_EQ(r.script.commands[1].line, 5);
    // An empty script has no commands.
    EXPECT_TRUE(desktop::parseScript("", "e").script.commands.empty());
}

TEST(Script, MalformedLinesNameTheLineAndTheFault) {
    const struct {
        const char* text;
        // Compared as a whole, so any change of wording in the parser must be made here too.
        const char* message;
    } cases[] = {
        {"tap 1 2", "script s:1: expected a time (12.5, +0.5 or after SCENE [+T]), not 'tap'"},
        {"# c\n\n-1 tap 1 2", "script s:3: time -1 is negative"},
        {"5 tap 1 1\n3 tap 1 1", "script s:2: time 3 is before the time of an earlier line"},
        {"1", "script s:1: expected a verb after the time"},
        {"1 tapp 1 2", "script s:1: unknown verb 'tapp'"},
        {"1 tap", "script s:1: tap: expected a place (X Y or a node)"},
        {"1 tap 100", "script s:1: tap: expected Y after X 100"},
        {"1 tap 100 y", "script s:1: tap: expected Y after X 100"},
        {"1 tap 1 2 3", "script s:1: tap: unexpected '3'"},
        {"1 drag 1 2", "script s:1: drag: expected the end (X Y or a node)"},
        {"1 drag a b c", "script s:1: drag: expected a duration in seconds, not 'c'"},
        {"1 drag a b 0", "script s:1: drag: the duration must be more than 0 seconds"},
        {"1 drag a b 1 2", "script s:1: drag: unexpected '2'"},
        {"1 moves face", "script s:1: moves: expected a count"},
        {"1 moves face 0", "script s:1: moves: the count must be a whole number of at least 1, not '0'"},
        {"1 rub face 2.5", "script s:1: rub: the count must be a whole number of at least 1, not '2.5'"},
        {"1 rub sponge on", "script s:1: rub: expected the target after 'on' (X Y or a node)"},
        {"1 rub sponge on dummy 0", "script s:1: rub: the count must be a whole number of at least 1, not '0'"},
        {"1 rub sponge on dummy 3 4", "script s:1: rub: unexpected '4'"},
        {"1 host", "script s:1: host: expected a message in the bridge's JSON form"},
        {"1 host # only a comment", "script s:1: host: expected a message in the bridge's JSON form"},
        {"1 shot", "script s:1: shot: expected a file name ending in .png"},
        {"1 shot menu.jpg", "script s:1: shot: the file name 'menu.jpg' must end in .png"},
        {"1 dump tree.txt", "script s:1: dump: the file name 'tree.txt' must end in .json"},
        {"1 release now", "script s:1: release: unexpected 'now'"},
        {"1 quit 0", "script s:1: quit: unexpected '0'"},
        {"1 reload MainMenu", "script s:1: reload: unexpected 'MainMenu'"},
        {"after", "script s:1: after: expected a screen name"},
        {"after +1 tap a", "script s:1: after: expected a screen name before '+1'"},
        {"after MainMenu +x tap a", "script s:1: after MainMenu: bad delay '+x'"},
        {"after MainMenu", "script s:1: expected a verb after the time"},
        {"+ tap 1 2", "script s:1: expected a time (12.5, +0.5 or after SCENE [+T]), not '+'"},
        {"1e999 tap 1 2", "script s:1: expected a time (12.5, +0.5 or after SCENE [+T]), not '1e999'"},
        {"1 shot /tmp/a.png", "script s:1: shot: the file name '/tmp/a.png' must stay inside the output folder (no absolute path, no ..)"},
        {"1 shot ../a.png", "script s:1: shot: the file name '../a.png' must stay inside the output folder (no absolute path, no ..)"},
        {"1 dump a/../../b.json", "script s:1: dump: the file name 'a/../../b.json' must stay inside the output folder (no absolute path, no ..)"},
    };
    for (const auto& c : cases) {
        const auto r = desktop::parseScript(c.text, "s");
        // The error must be there before its message can be read through the pointer below.
        ASSERT_TRUE(r.error) << c.text;
        EXPECT_EQ(r.error->message(), c.message) << c.text;
        // One bad line voids the whole script: in the row with times 5 and 3 the first line is
        // good, yet its command must not be handed out.
        EXPECT_TRUE(r.script.commands.empty()) << c.text;
    }
}

TEST(Script, AfterNamesAScreenOfTheApplicationWhenTheyAreGiven) {
    // The message for an unknown screen lists these names in this order.
    const std::vector<std::string> screens = {"MainMenu", "GamePlaySceneSpa"};
    EXPECT_FALSE(desktop::parseScript("after GamePlaySceneSpa +1 tap 1 1\n", "s", screens).error);
    // "Spa" is the tail of a real name, so this shows that a screen must be named in full.
    const auto r = desktop::parseScript("1 tap 1 1\nafter Spa +1 quit\n", "s", screens);
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->message(), "script s:2: after: no screen is named 'Spa'; the screens are MainMenu, GamePlaySceneSpa");
    // Without a list any name goes (the script may wait for it in vain).
    EXPECT_FALSE(desktop::parseScript("after Spa quit\n", "s").error);
    // Names inside the output folder are fine, folders included.
    EXPECT_FALSE(desktop::parseScript("1 shot deep/er/a.png\n2 dump x..y.json\n", "s").error);
}

// No line was reached, so the message carries the path alone, without a line number.
TEST(Script, UnreadableFileIsAnError) {
    const auto r = desktop::loadScript("/nonexistent/dir/x.script");
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->message(), "script /nonexistent/dir/x.script: cannot be read");
}

}  // namespace

// A misspelt node is answered with the names near it, searched below the part of the path
// that was found.
TEST(Script, AMisspeltNodeIsAnsweredWithTheNearestNames) {
    using engine::Node;
    // The tree is bg with roseBtn and ropeBtn, and showerBtn with Button_2, both under one root.
    auto root = Node::create();
    auto bg = Node::create(), rose = Node::create(), rope = Node::create(), shower = Node::create();
    auto inner = Node::create();
    root->addChild(bg, 0, "bg");
    root->addChild(shower, 0, "showerBtn");
    bg->addChild(rose, 0, "roseBtn");
    bg->addChild(rope, 0, "ropeBtn");
    shower->addChild(inner, 0, "Button_2");
    const struct {
        // The path as a script would give it. In "showerBtn/Button_3" the first part is found, so
        // only the names below showerBtn are candidates.
        const char* path;
        // The names joined by " or ", or an empty string when none is close. For "rosBtn", roseBtn
        // is one edit away and ropeBtn two, and both are offered.
        const char* near;
    } cases[] = {
        {"rosBtn", "roseBtn or ropeBtn"},
        {"bg/roseBtm", "roseBtn or ropeBtn"},
        {"showerBtn/Button_3", "Button_2"},
        {"sponge", ""},
        {"bg/Button_3", ""},  // not below bg
    };
    // The path is resolved from the root, so the same misspelling can have different answers:
    // Button_3 finds Button_2 below showerBtn but nothing below bg.
    for (const auto& c : cases) EXPECT_EQ(desktop::nearestNames(*root, c.path), c.near) << c.path;
}
