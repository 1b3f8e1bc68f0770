// The line-break property of text after the load rules, shared by their test and fuzzer.
#pragma once

#include <cstddef>
#include <string_view>

namespace testsupport {

// Walks the text as the pane reads it: after a lead byte the next byte is taken along.
// Outside those pairs, every CR is followed by an LF and every LF follows a CR.
inline bool breaksAreCrLf(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x81 && b <= 0xFE) {
            ++i;
        } else if (b == '\r') {
            if (i + 1 >= text.size() || text[i + 1] != '\n')
                return false;
            ++i;
        } else if (b == '\n') {
            return false;
        }
    }
    return true;
}

}  // namespace testsupport
