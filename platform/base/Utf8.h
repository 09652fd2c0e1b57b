#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Decodes the code point that starts at `pos` and advances `pos` past it.
// Malformed sequences yield U+FFFD and advance by one byte, so a loop over a
// string always terminates.
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

// The UTF-8 bytes of one code point.
std::string EncodeUtf8(char32_t c);
