#pragma once
// PNG files made byte by byte for the picture tests: a valid 1-bit grey picture of any declared
// size whose file stays small (its rows are zeros, which deflate to almost nothing), so a test
// can serve a picture that declares 8192 x 8192 pixels in a few KB.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tinypng {

inline void put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

inline void chunk(std::string& out, const char* type, const std::string& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    put32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// The bytes of a width x height black 1-bit grey PNG.
inline std::string blank(std::uint32_t width, std::uint32_t height) {
    std::string out = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    put32(ihdr, width);
    put32(ihdr, height);
    ihdr += std::string("\x01\x00\x00\x00\x00", 5);  // depth 1, grey, deflate, no filter, no interlace
    chunk(out, "IHDR", ihdr);
    const std::vector<Bytef> rows(static_cast<size_t>(height) * (1 + (width + 7) / 8), 0);
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::vector<Bytef> packed(size);
    compress2(packed.data(), &size, rows.data(), static_cast<uLong>(rows.size()), 9);
    chunk(out, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), size));
    chunk(out, "IEND", "");
    return out;
}

}  // namespace tinypng
