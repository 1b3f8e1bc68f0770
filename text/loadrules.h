// What a file's bytes become in the source pane. Plain C++, no Qt.
#pragma once

#include <string>
#include <string_view>

namespace text {

// The text ends before the first NUL; a lead byte of a two-byte character (81 to FE) takes
// the next byte along unchanged; every other CR, LF and LF CR becomes CR LF. A byte-order
// mark is ordinary text.
std::string applyLoadRules(std::string_view raw);

// The same into out, which has room for 2 * raw.size() bytes (each byte becomes at most
// two); returns the length written. Lets a caller fill the buffer that keeps the text.
std::size_t applyLoadRulesInto(std::string_view raw, char* out);

// The same for a UTF-8 text: no byte takes the next along, so a CR or LF after a multi-byte
// character is a line break like any other.
std::string applyLoadRulesUtf8(std::string_view raw);
std::size_t applyLoadRulesUtf8Into(std::string_view raw, char* out);

}  // namespace text
