// The text encodings a novel file comes in, and how to tell them apart. Plain C++.
#pragma once

#include "convert/convert.h"

#include <cstddef>
#include <string_view>

namespace quill {

enum class Encoding { Auto, Cp949, Utf8 };

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
inline constexpr std::string_view kUtf8MiddleDot = "\xC2\xB7";

bool hasUtf8Bom(std::string_view bytes);

// True when every byte belongs to a well-formed UTF-8 sequence (no overlongs, no surrogates).
bool isValidUtf8(std::string_view bytes);

// Auto becomes UTF-8 for a text that starts with the byte-order mark, or is valid UTF-8 with
// at least one multi-byte character; code page 949 otherwise. Other values stay as given.
Encoding resolveEncoding(std::string_view bytes, Encoding requested);

// The window's default character sets, in UTF-8.
CharSet defaultLineEndUtf8();
CharSet defaultLineStartUtf8();

// One entry per character of UTF-8 text; a byte that starts no valid sequence is one entry.
CharSet charSetFromUtf8(std::string_view utf8);

}  // namespace quill
