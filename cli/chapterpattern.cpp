#include "cli/chapterpattern.h"

#include "cli/utf8text.h"

#include <re2/re2.h>

namespace cli {
namespace {

// RE2 gives two thirds of this to the program and the caches of its matcher. A heading's
// pattern needs a few hundred instructions (\p{L} alone is about 1,200); this holds some
// 20,000, and a pattern of tens of thousands of characters or groups is refused.
constexpr std::int64_t kPatternMemory = 256 * 1024;

// RE2 names the fault and quotes the part of the pattern at fault, which can be the whole of
// it; the quote is cut to a few characters and kept on one line.
std::string faultOf(const re2::RE2& regex)
{
    constexpr std::size_t kQuotedChars = 30;
    std::string text = regex.error();
    const std::string& quoted = regex.error_arg();
    if (quoted.empty() || !text.ends_with(quoted))
        return text;
    text.resize(text.size() - quoted.size());
    std::size_t chars = 0;
    for (std::size_t at = 0; at < quoted.size(); ++at) {
        const auto byte = static_cast<unsigned char>(quoted[at]);
        if ((byte & 0xC0) != 0x80 && chars++ == kQuotedChars) {
            text += "...";
            break;
        }
        text += byte < 0x20 || byte == 0x7F ? '?' : quoted[at];
    }
    return text;
}

}  // namespace

ChapterPattern compileChapterPattern(std::string_view pattern)
{
    RE2::Options options;
    options.set_encoding(RE2::Options::EncodingUTF8);
    options.set_log_errors(false);  // the caller reports the fault in its own way
    options.set_max_mem(kPatternMemory);
    auto regex = std::make_shared<const re2::RE2>(re2::StringPiece(pattern.data(), pattern.size()), options);
    if (!regex->ok())
        return {nullptr, faultOf(*regex)};
    return {std::move(regex), {}};
}

quill::HeadingPattern headingPatternOf(std::shared_ptr<const re2::RE2> regex, quill::Encoding encoding)
{
    if (encoding != quill::Encoding::Cp949)
        return [regex](std::string_view line) {
            return re2::RE2::PartialMatch(re2::StringPiece(line.data(), line.size()), *regex);
        };
    return [regex, utf8 = std::string()](std::string_view line) mutable {
        utf8.clear();
        appendUtf8FromCp949(utf8, line);
        return re2::RE2::PartialMatch(utf8, *regex);
    };
}

}  // namespace cli
