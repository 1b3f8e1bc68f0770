// The text encodings a novel file comes in, and how to tell them apart. Plain C++.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

enum class Encoding { Auto, Cp949, Utf8 };

// One character (one or two bytes in code page 949, up to four in UTF-8) per entry; tested in
// this order, duplicates included.
using CharSet = std::vector<std::string>;

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
inline constexpr std::string_view kUtf8MiddleDot = "\xC2\xB7";

bool hasUtf8Bom(std::string_view bytes);

// True when every byte belongs to a well-formed UTF-8 sequence (no overlongs, no surrogates).
bool isValidUtf8(std::string_view bytes);

// Bytes of a text that form no character of an encoding.
struct InvalidBytes {
    std::size_t count = 0;  // 0: the text is valid in the encoding
    std::size_t first = 0;  // offset of the first such byte
};

// UTF-8: bytes outside well-formed sequences. Code page 949: 80, FF, and a lead byte not
// followed by a trail byte (41-5A, 61-7A, 81-FE).
InvalidBytes invalidBytes(std::string_view bytes, Encoding encoding);

// Auto becomes UTF-8 for a text that starts with the byte-order mark, or that holds a
// multi-byte UTF-8 character and is either valid UTF-8 or UTF-8 with a few faults: at least
// two valid multi-byte characters per faulty sequence, and fewer invalid bytes as UTF-8 than
// as code page 949 (a novel in code page 949 read as UTF-8 has more faults than characters,
// and is valid code page 949). Code page 949 otherwise. Other values stay as given.
Encoding resolveEncoding(std::string_view bytes, Encoding requested);

// resolveEncoding, and with `check` the invalid bytes in the encoding it gives, from the same
// scans where it can.
struct Detected {
    Encoding encoding;
    InvalidBytes invalid;  // counted only when checked
};
Detected detectEncoding(std::string_view bytes, Encoding requested, bool check);

// One entry per character of UTF-8 text; a byte that starts no valid sequence is one entry.
CharSet charSetFromUtf8(std::string_view utf8);

}  // namespace quill
