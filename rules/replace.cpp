#include "rules/rules.h"

#include <array>

namespace quill {
namespace {

// ANSI upper-casing: a to z become A to Z; every other byte stays itself.
const std::array<unsigned char, 256>& upperTable()
{
    static const auto table = [] {
        std::array<unsigned char, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[i] = static_cast<unsigned char>(i >= 'a' && i <= 'z' ? i - 32 : i);
        return t;
    }();
    return table;
}

// True when no byte other than b itself compares equal to b, so an exact search is the same.
bool caseInvariant(std::string_view find)
{
    const auto& up = upperTable();
    for (unsigned char b : find)
        if (up[b] != b || (b >= 'A' && b <= 'Z'))
            return false;
    return true;
}

std::size_t findIgnoreCase(std::string_view text, std::string_view find, std::size_t from)
{
    const auto& up = upperTable();
    const std::size_t n = find.size();
    for (std::size_t i = from; i + n <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < n && up[static_cast<unsigned char>(text[i + k])]
                            == up[static_cast<unsigned char>(find[k])])
            ++k;
        if (k == n)
            return i;
    }
    return std::string_view::npos;
}

}  // namespace

std::string replaceAll(std::string_view text, std::string_view find,
                       std::string_view replacement, Mode mode)
{
    if (find.empty())
        return std::string(text);
    const bool exact = mode == Mode::Exact || caseInvariant(find);
    std::string out;
    out.reserve(replacement.size() > find.size() ? text.size() + text.size() / 4 : text.size());
    std::size_t pos = 0;
    for (;;) {
        const std::size_t hit = exact ? text.find(find, pos) : findIgnoreCase(text, find, pos);
        if (hit == std::string_view::npos)
            break;
        out.append(text.substr(pos, hit - pos));
        out.append(replacement);
        pos = hit + find.size();
    }
    out.append(text.substr(pos));
    return out;
}

}  // namespace quill
