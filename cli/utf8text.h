// Code page 949 to UTF-8 for e-books, fast enough for a whole novel.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// Appends code page 949 text as UTF-8, through a table made once from the platform's decoder;
// a byte that starts no character becomes U+FFFD.
void appendUtf8FromCp949(std::string& out, std::string_view cp949);

}  // namespace cli
