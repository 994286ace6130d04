/*
 * Checks the JSON reader on texts in memory and on files, with limits on length and nesting. A
 * table pairs each text and its limits with the start of the expected error, where an empty error
 * means that the text must be read. Most limits are tried exactly at the boundary and one step
 * past it. The file test adds the system's own reasons for a path that cannot be read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/Json.h"

using engine::JsonLimits;
using engine::readJson;
using engine::readJsonFile;

namespace {

// Alternates arrays and objects, starting with an array, and closes them in reverse order.
// nested(3) gives [{"a":[1]}].
std::string nested(int depth, const std::string& inner = "1") {
    std::string text;
    for (int i = 0; i < depth; ++i) text += i % 2 ? "{\"a\":" : "[";
    text += inner;
    for (int i = depth - 1; i >= 0; --i) text += i % 2 ? "}" : "]";
    return text;
}

}  // namespace

TEST(JsonReaderTest, ReadsWithinTheLimitsAndRefusesPastThem) {
    struct Case {
        std::string text;
        JsonLimits limits;
        std::string error;  // empty: read
    };
    // Both limits are inclusive and blanks count towards the length: 40 spaces and a digit make 41
    // bytes and pass, one more space is refused. nested(100000) has 400001 bytes, well under 1 <<
    // 20, so depth is what stops it. A number too large for a double counts as not JSON.
    const Case cases[] = {
        {R"({"a": [1, 2.5, "x", true, null, {"b": -3}]})", {}, ""},
        {nested(64), {.maxBytes = 1 << 20, .maxDepth = 64}, ""},
        {nested(65), {.maxBytes = 1 << 20, .maxDepth = 64}, "nested deeper than 64 levels"},
        // Far deeper than any stack would take: refused at the limit, nothing recursive runs.
        {std::string(100000, '['), {.maxBytes = 1 << 20, .maxDepth = 64}, "nested deeper than 64 levels"},
        {nested(100000), {.maxBytes = 1 << 20, .maxDepth = 64}, "nested deeper than 64 levels"},
        {std::string(40, ' ') + "1", {.maxBytes = 41, .maxDepth = 1}, ""},
        {std::string(41, ' ') + "1", {.maxBytes = 41, .maxDepth = 1}, "longer than 41 bytes"},
        {R"({"a": [1, 2)", {}, "not JSON"},
        {R"({"a": 1} x)", {}, "not JSON"},
        {"", {}, "not JSON"},
        {"1e99999", {}, "not JSON"},
    };
    for (const Case& c : cases) {
        const auto r = readJson(c.text, c.limits);
        const std::string shown = c.text.substr(0, 40);
        if (c.error.empty()) {
            EXPECT_TRUE(r) << shown << ": " << r.error;
        } else {
            EXPECT_FALSE(r) << shown;
            // A refusal hands back null, not the part that was read before the error.
            EXPECT_TRUE(r.value.is_null()) << shown;
            // rfind from position 0 is a prefix test, so the reader may add details after the
            // expected words.
            EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << shown << ": " << r.error;
        }
    }
    const auto r = readJson(R"({"a": [1, {"b": "c"}], "d": {"e": 2}, "a2": 18446744073709551615})");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.value["a"][1]["b"], "c");
    EXPECT_EQ(r.value["d"]["e"], 2);
    // This is the largest 64-bit unsigned value. Passing through a double would round it.
    EXPECT_EQ(r.value["a2"].get<std::uint64_t>(), 18446744073709551615u);
    EXPECT_EQ(readJson(R"({"k": 1, "k": 2})").value["k"], 2) << "the last of a repeated name holds";
}

TEST(JsonReaderTest, FilesGiveTheSystemsReasonAndKeepTheLimits) {
    // The process id keeps runs that happen at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("lumi-json-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "ok.json") << R"({"levels": [1, 2]})";
    std::ofstream(dir / "big.json") << "[" << std::string(5000, ' ') << "]";

    const auto ok = readJsonFile(dir / "ok.json");
    ASSERT_TRUE(ok) << ok.error;
    EXPECT_EQ(ok.value["levels"].size(), 2u);
    EXPECT_EQ(readJsonFile(dir / "none.json").error, "cannot be read (No such file or directory)");
    EXPECT_EQ(readJsonFile(dir).error, "cannot be read (Is a directory)");
    EXPECT_EQ(readJsonFile(dir / "big.json", {.maxBytes = 4096, .maxDepth = 4}).error, "longer than 4096 bytes");
    // The brackets and 5000 spaces make 5002 bytes, exactly the limit.
    EXPECT_TRUE(readJsonFile(dir / "big.json", {.maxBytes = 5002, .maxDepth = 4}));
    std::filesystem::remove_all(dir);
}
