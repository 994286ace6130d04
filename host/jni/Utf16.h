#pragma once
// Text between Java's UTF-16 strings and the game's UTF-8. Both directions are total: a broken
// sequence (an unpaired surrogate in UTF-16; a stray, overlong, surrogate or out-of-range
// sequence in UTF-8) becomes U+FFFD, so every input gives a well-formed output. U+0000 is a
// character like any other and is kept.

#include <string>
#include <string_view>

namespace jni {

// UTF-16 code units -> UTF-8 bytes.
std::string utf8FromUtf16(std::u16string_view text);
// UTF-8 bytes -> UTF-16 code units.
std::u16string utf16FromUtf8(std::string_view text);

}  // namespace jni
