// The rules both engines share: the default sets, the guards and their texts, and the
// characters and progress points a run counts.
#include "rules/rules.h"

namespace quill {

namespace {

// Each default character in both encodings, in the order the sets test them.
struct Both {
    std::string_view cp949;
    std::string_view utf8;
};

// The order here is the order of the passes in convert, and the repeated "'" entry costs a pass
// and a progress point of its own.
constexpr Both kLineEnd[] = {
    {".", "."}, {"*", "*"}, {"~", "~"}, {"!", "!"}, {")", ")"}, {"-", "-"}, {"_", "_"},
    {"=", "="}, {"]", "]"}, {"}", "}"}, {"\"", "\""}, {"\xA1\xB1", "\u201D"}, {"'", "'"},
    {"'", "'"}, {"\xA1\xAF", "\u2019"}, {";", ";"}, {">", ">"}, {"?", "?"}, {"/", "/"},
    {"\xA1\xB9", "\u300D"}, {"\xA1\xBB", "\u300F"},
};

constexpr Both kLineStart[] = {
    {"*", "*"}, {"(", "("}, {"-", "-"}, {"_", "_"}, {"+", "+"}, {"=", "="}, {"[", "["},
    {"{", "{"}, {"'", "'"}, {"'", "'"}, {"\xA1\xAE", "\u2018"}, {"\"", "\""},
    {"\xA1\xB0", "\u201C"}, {"<", "<"}, {"\xA1\xB8", "\u300C"}, {"\xA1\xBA", "\u300E"},
};

// The member pointer picks the column, so both encodings give sets of the same length and order.
template <std::size_t N>
CharSet setOf(const Both (&chars)[N], std::string_view Both::*encoding)
{
    CharSet set;
    for (const Both& c : chars)
        set.emplace_back(c.*encoding);
    return set;
}

}  // namespace

CharSet defaultLineEnd()
{
    return setOf(kLineEnd, &Both::cp949);
}

CharSet defaultLineStart()
{
    return setOf(kLineStart, &Both::cp949);
}

CharSet defaultLineEndUtf8()
{
    return setOf(kLineEnd, &Both::utf8);
}

CharSet defaultLineStartUtf8()
{
    return setOf(kLineStart, &Both::utf8);
}

// Counts a last line without a break but not an empty one after it: "a\r\nb" is 2, "a\r\n" is 1. A
// lone LF does not count.
std::size_t sourceLineCount(std::string_view text)
{
    std::size_t lines = 0;
    std::size_t pos = 0;
    for (std::size_t hit; (hit = text.find("\r\n", pos)) != std::string_view::npos; pos = hit + 2)
        ++lines;
    return pos < text.size() ? lines + 1 : lines;
}

// Passes exactly when sourceLineCount would give three or more, but stops at the second break:
// "a\r\nb\r\nc" passes, "a\r\nb\r\n" does not.
Refusal check(std::string_view source)
{
    if (source.empty())
        return Refusal::Empty;
    // Three lines decide it: a whole novel need not be counted.
    std::size_t pos = 0;
    for (int breaks = 0; breaks < 2; ++breaks) {
        const std::size_t hit = source.find("\r\n", pos);
        if (hit == std::string_view::npos)
            return Refusal::TooFewLines;
        pos = hit + 2;
    }
    return pos < source.size() ? Refusal::None : Refusal::TooFewLines;
}

const char* refusalText(Refusal refusal)
{
    switch (refusal) {
    case Refusal::Empty:
        return "변환할 내용이 없습니다.";
    case Refusal::TooFewLines:
        return "파일 내용과 코드페이지를 확인해주세요.";
    case Refusal::None:
        break;
    }
    return "";
}

// Works on a copy, so options stays as given; the digits go last, one string each.
CharSet effectiveLineEnd(const Options& options)
{
    CharSet ends = options.lineEnd;
    if (options.digitLineEnds)
        for (char d = '0'; d <= '9'; ++d)
            ends.emplace_back(1, d);
    return ends;
}

// Must match the points convert reports: eight fixed ones plus one for each set entry. The two
// default sets hold 21 and 16, so they give 45, or 55 with digitLineEnds.
int progressTotal(const Options& options)
{
    return 8 + static_cast<int>(effectiveLineEnd(options).size() + options.lineStart.size());
}

}  // namespace quill
