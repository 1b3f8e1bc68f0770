#include "text/loadrules.h"

#include "text/leadbyte.h"

#include <cstring>

namespace text {
namespace {

template <bool kLeadBytes>
std::size_t apply(std::string_view raw, char* out)
{
    if (const void* nul = std::memchr(raw.data(), 0, raw.size()))
        raw = raw.substr(0, static_cast<const char*>(nul) - raw.data());

    const auto* in = reinterpret_cast<const unsigned char*>(raw.data());
    const std::size_t n = raw.size();
    char* o = out;
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = in[i];
        if (kLeadBytes && isLeadByte(b) && i + 1 < n) {
            *o++ = char(b);
            *o++ = char(in[i + 1]);
            i += 2;
        } else if (b == '\r' || b == '\n') {
            *o++ = '\r';
            *o++ = '\n';
            i += (b == '\r' && i + 1 < n && in[i + 1] == '\n') ? 2 : 1;
        } else {
            *o++ = char(b);
            ++i;
        }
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
