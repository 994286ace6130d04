// The PNG header check that comes before any decoding.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "TinyPng.h"
#include "engine/render/PngHeader.h"

using namespace engine;

namespace {

// The span only borrows the string's storage, so the string must outlive it and stay unchanged in
// length; the callers here pass named strings for that reason.
std::span<const std::uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A header of the given size with one byte changed.
std::string withByte(std::string png, size_t at, char value) {
    // The string is taken by value, so the caller's picture stays intact for the next case. The
    // index is not checked: it must lie within the string.
    png[at] = value;
    return png;
}

}  // namespace

TEST(PngHeaderTest, TheDeclaredSizeIsCheckedAgainstEachLimit) {
    struct Case {
        std::uint32_t width, height;
        bool download, asset;  // accepted under each limit
    };
    const Case cases[] = {
        {1, 1, true, true},
        {2048, 2048, true, true},
        {2049, 1, false, true},
        {1, 2049, false, true},
        {8192, 8192, false, true},
        {8193, 16, false, false},
        {0x7fffffff, 0x7fffffff, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Only the first bytes matter here; a full picture of the larger sizes is not needed.
        std::string png = tinypng::blank(1, 1);
        // Width fills bytes 16 to 19 and height bytes 20 to 23, highest byte first: 2049 is
        // 0x00000801 and becomes 00 00 08 01. The chunk's checksum is not recomputed, so reading
        // the header must not depend on it.
        for (int i = 0; i < 4; ++i) {
            png[16 + i] = static_cast<char>((c.width >> (24 - 8 * i)) & 0xff);
            png[20 + i] = static_cast<char>((c.height >> (24 - 8 * i)) & 0xff);
        }
        std::string error;
        const auto header = readPngHeader(bytesOf(png), &error);
        // Even 0x7fffffff must parse here: the size limits are a separate step, and the lines
        // below dereference the header.
        ASSERT_TRUE(header) << error;
        EXPECT_EQ(header->width, c.width);
        EXPECT_EQ(header->height, c.height);
        // An empty string means accepted, otherwise it holds the reason. The limits are inclusive:
        // 2048 passes for a download, 2049 does not.
        EXPECT_EQ(checkPngHeader(*header, kDownloadedPictureLimits).empty(), c.download);
        EXPECT_EQ(checkPngHeader(*header, kAssetPictureLimits).empty(), c.asset);
    }
    // Within both sides but over the byte budget.
    EXPECT_EQ(checkPngHeader({1000, 1000, 8, 6}, {2048, 2048, 1000 * 1000 * 4 - 1}),
              "declares 1000x1000 pixels, 4000000 bytes decoded, more than 3999999");
    EXPECT_EQ(checkPngHeader({8192, 8192, 8, 6}, kDownloadedPictureLimits), "declares 8192x8192 pixels, more than 2048x2048");
}

TEST(PngHeaderTest, BytesThatStartNoPngAreRefusedWithTheReason) {
    const std::string good = tinypng::blank(3, 2);
    // The untouched picture must pass first, so that each refusal below comes from its one change.
    ASSERT_TRUE(readPngHeader(bytesOf(good)));
    // 32 bytes is one short of the signature (8) plus a whole IHDR chunk (25). The 4096 zeros are
    // long enough, so they reach the signature check. Width 3 is stored as 00 00 00 03, so
    // clearing byte 19 makes it 0.
    const std::pair<std::string, const char*> cases[] = {
        {"", "too short for a PNG header"},
        {good.substr(0, 32), "too short for a PNG header"},
        {withByte(good, 0, 'x'), "no PNG signature"},
        {withByte(good, 7, 'x'), "no PNG signature"},
        {withByte(good, 11, 14), "no IHDR chunk first"},
        {withByte(good, 12, 'i'), "no IHDR chunk first"},
        {withByte(good, 19, 0), "a width or height the format does not allow"},   // width 0
        {withByte(good, 20, '\x80'), "a width or height the format does not allow"},  // height >= 2^31
        {withByte(good, 24, 3), "a colour type and bit depth the format does not allow"},
        {withByte(good, 25, 5), "a colour type and bit depth the format does not allow"},
        {std::string(4096, '\0'), "no PNG signature"},
    };
    for (const auto& [bytes, reason] : cases) {
        // Fresh for each case, so a reason left by the one before cannot pass for this one.
        std::string error;
        EXPECT_FALSE(readPngHeader(bytesOf(bytes), &error)) << reason;
        EXPECT_EQ(error, reason);
    }
}

TEST(PngHeaderTest, AFileIsCheckedFromItsFirstBytes) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("lumi-png-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Each temporary stream closes at the end of its statement, so the bytes are written out
    // before the checks read them.
    std::ofstream(dir / "big.png", std::ios::binary) << tinypng::blank(8192, 8192);
    std::ofstream(dir / "small.png", std::ios::binary) << tinypng::blank(64, 64);
    std::ofstream(dir / "text.png", std::ios::binary) << "hello";
    EXPECT_EQ(checkPngFile(dir / "small.png", kDownloadedPictureLimits), "");
    EXPECT_EQ(checkPngFile(dir / "big.png", kDownloadedPictureLimits), "declares 8192x8192 pixels, more than 2048x2048");
    EXPECT_EQ(checkPngFile(dir / "big.png", kAssetPictureLimits), "");
    EXPECT_EQ(checkPngFile(dir / "text.png", kAssetPictureLimits), "not a PNG (too short for a PNG header)");
    // This file was never written; the words in brackets are the system's own error text.
    EXPECT_EQ(checkPngFile(dir / "none.png", kAssetPictureLimits), "cannot be read (No such file or directory)");
    std::filesystem::remove_all(dir);
}
