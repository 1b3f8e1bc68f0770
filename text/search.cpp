#include "text/search.h"

#include "text/leadbyte.h"

#include "text/charclass.h"

namespace text {
namespace {

bool leads(char c)
{
    return isLeadByte(static_cast<unsigned char>(c));
}

// Bytes of the character that starts at pos.
std::size_t charLength(std::string_view s, std::size_t pos)
{
    return leads(s[pos]) && pos + 1 < s.size() ? 2 : 1;
}

// True when the query's last character is a lead byte with nothing after it; in the text
// the same byte would take its neighbour along unless it is the text's last byte.
bool endsInLoneLeadByte(std::string_view query)
{
    std::size_t pos = 0;
    std::size_t last = 0;
    while (pos < query.size()) {
        last = pos;
        pos += charLength(query, pos);
    }
    return pos - last == 1 && leads(query[last]);
}

}  // namespace

namespace {

std::optional<std::size_t> findFirstUtf8(std::string_view text, std::string_view query)
{
    std::size_t boundary = 0;  // always a character start, moving forward only
    for (std::size_t hit = text.find(query); hit != std::string_view::npos;
         hit = text.find(query, hit + 1)) {
        while (boundary < hit)
            boundary += quill::charLength(text, boundary, quill::Encoding::Utf8);
        if (boundary != hit)
            continue;
        std::size_t end = hit;
        while (end < hit + query.size())
            end += quill::charLength(text, end, quill::Encoding::Utf8);
        if (end == hit + query.size())
            return hit;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::size_t> findFirst(std::string_view text, std::string_view query, quill::Encoding encoding)
{
    if (query.empty() || text.empty())
        return std::nullopt;
    if (encoding == quill::Encoding::Utf8)
        return findFirstUtf8(text, query);
    const bool loneLeadAtEnd = endsInLoneLeadByte(query);
    std::size_t boundary = 0;  // always a character start, moving forward only
    for (std::size_t hit = text.find(query); hit != std::string_view::npos;
         hit = text.find(query, hit + 1)) {
        while (boundary < hit)
            boundary += charLength(text, boundary);
        if (boundary != hit)
            continue;
        if (!loneLeadAtEnd || hit + query.size() == text.size())
            return hit;
    }
    return std::nullopt;
}

}  // namespace text
