#include "text/loadrules.h"

#include "text/scan.h"
#include "text/charclass.h"

#include <algorithm>
#include <cstring>

namespace text {
namespace {

// A lead byte takes the next byte along, whatever it is, so a line break right after one is
// no line break. Between breaks the bytes go over as they are: the text is copied a stretch at
// a time, and only whether a break falls inside a pair is asked.
template <bool kLeadBytes>
std::size_t apply(std::string_view raw, char* out)
{
    if (const void* nul = std::memchr(raw.data(), 0, raw.size()))
        raw = raw.substr(0, static_cast<const char*>(nul) - raw.data());

    const auto* in = reinterpret_cast<const unsigned char*>(raw.data());
    const std::size_t n = raw.size();
    char* o = out;
    std::size_t i = 0;  // always where a character starts
    while (i < n) {
        const std::size_t j = quill::scan::findLineBreak(raw, i);
        if (kLeadBytes) {
            if (quill::cp949SplitsPair(raw, j, i)) {
                // The last lead byte takes the break along, or ends the text on its own.
                const std::size_t end = std::min(j + 1, n);
                std::memcpy(o, in + i, end - i);
                o += end - i;
                i = end;
                continue;
            }
        }
        std::memcpy(o, in + i, j - i);
        o += j - i;
        if (j == n)
            break;
        *o++ = '\r';
        *o++ = '\n';
        i = j + ((in[j] == '\r' && j + 1 < n && in[j + 1] == '\n') ? 2 : 1);
    }
    return std::size_t(o - out);
}

}  // namespace

std::size_t applyLoadRulesInto(std::string_view raw, char* out)
{
    return apply<true>(raw, out);
}

std::size_t applyLoadRulesUtf8Into(std::string_view raw, char* out)
{
    return apply<false>(raw, out);
}

std::string applyLoadRules(std::string_view raw)
{
    std::string out(raw.size() * 2, '\0');
    out.resize(applyLoadRulesInto(raw, out.data()));
    return out;
}

std::string applyLoadRulesUtf8(std::string_view raw)
{
    std::string out(raw.size() * 2, '\0');
    out.resize(applyLoadRulesUtf8Into(raw, out.data()));
    return out;
}

}  // namespace text
