// The simple search: the first occurrence of a query in a pane's text, both taken as
// code page 949 characters, or both as UTF-8.
#pragma once

#include "text/encoding.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace text {

// Byte offset of the first occurrence of query in text that starts and ends on character
// boundaries (a lead byte 81 to FE takes the next byte along, as the load rules do), so a
// match never begins or ends inside a two-byte character. Exact and case-sensitive.
// Nothing for an empty query or an empty text. In UTF-8 the boundaries are those of
// quill::charLength: a match never begins or ends inside a sequence.
std::optional<std::size_t> findFirst(std::string_view text, std::string_view query,
                                     quill::Encoding encoding = quill::Encoding::Cp949);

}  // namespace text
