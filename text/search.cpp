#include "text/search.h"

#include "text/charclass.h"

namespace text {
namespace {

// True when the `size` bytes from a character's start at `hit` end where a character ends.
bool endsOnBoundary(std::string_view text, std::size_t hit, std::size_t size, quill::Encoding encoding,
                    bool loneLeadAtEnd)
{
    if (encoding != quill::Encoding::Utf8)
        return !loneLeadAtEnd || hit + size == text.size();
    std::size_t end = hit;
    while (end < hit + size)
        end += quill::charLength(text, end, encoding);
    return end == hit + size;
}

}  // namespace

std::optional<std::size_t> findFirst(std::string_view text, std::string_view query, quill::Encoding encoding)
{
    if (query.empty() || text.empty())
        return std::nullopt;
    // In code page 949 a match that starts on a character ends on one, but for a query that ends
    // in a lone lead byte: anywhere but at the text's end the same byte takes its neighbour along.
    const bool loneLeadAtEnd = encoding != quill::Encoding::Utf8 && quill::cp949SplitsPair(query, query.size());
    std::size_t boundary = 0;  // always a character start, moving forward only
    for (std::size_t hit = text.find(query); hit != std::string_view::npos; hit = text.find(query, hit + 1)) {
        while (boundary < hit)
            boundary += quill::charLength(text, boundary, encoding);
        if (boundary == hit && endsOnBoundary(text, hit, query.size(), encoding, loneLeadAtEnd))
            return hit;
    }
    return std::nullopt;
}

}  // namespace text
