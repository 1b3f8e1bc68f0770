/*
 * Cuts the bytes at the first NUL, then makes a CR, an LF or a CR LF one CR LF in the copy.
 */
#include "loadrules.h"

#include <cstring>

namespace files {

std::string applyLoadRules(std::string_view raw)
{
    if (const void* nul = std::memchr(raw.data(), 0, raw.size()))
        raw = raw.substr(0, static_cast<const char*>(nul) - raw.data());

    std::string out;
    out.reserve(raw.size() + raw.size() / 16);
    const std::size_t n = raw.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(raw[i]);
        // A byte from 0x81 to 0xFE carries the next one through unexamined; as the very last byte
        // it has no partner and is copied alone.
        if (b >= 0x81 && b <= 0xFE && i + 1 < n) {
            out += raw[i];
            out += raw[++i];
        } else if (b == '\r') {
            out += "\r\n";
            if (i + 1 < n && raw[i + 1] == '\n')
                ++i;
        } else if (b == '\n') {
            out += "\r\n";
        } else {
            out += raw[i];
        }
    }
    return out;
}

}  // namespace files
