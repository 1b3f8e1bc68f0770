// The rules both engines share: the default sets, the guards and their texts, and the
// characters and progress points a run counts.
#include "rules/rules.h"

namespace quill {

CharSet defaultLineEnd()
{
    return {".", "*", "~", "!", ")", "-", "_", "=", "]", "}", "\"", "\xA1\xB1",
            "'", "'", "\xA1\xAF", ";", ">", "?", "/", "\xA1\xB9", "\xA1\xBB"};
}

CharSet defaultLineStart()
{
    return {"*", "(", "-", "_", "+", "=", "[", "{", "'", "'", "\xA1\xAE", "\"",
            "\xA1\xB0", "<", "\xA1\xB8", "\xA1\xBA"};
}

CharSet defaultLineEndUtf8()
{
    return {".", "*", "~", "!", ")", "-", "_", "=", "]", "}", "\"", "\u201D",
            "'", "'", "\u2019", ";", ">", "?", "/", "\u300D", "\u300F"};
}

CharSet defaultLineStartUtf8()
{
    return {"*", "(", "-", "_", "+", "=", "[", "{", "'", "'", "\u2018", "\"",
            "\u201C", "<", "\u300C", "\u300E"};
}

std::size_t sourceLineCount(std::string_view text)
{
    std::size_t lines = 0;
    std::size_t pos = 0;
    for (std::size_t hit; (hit = text.find("\r\n", pos)) != std::string_view::npos; pos = hit + 2)
        ++lines;
    return pos < text.size() ? lines + 1 : lines;
}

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

CharSet effectiveLineEnd(const Options& options)
{
    CharSet ends = options.lineEnd;
    if (options.digitLineEnds)
        for (char d = '0'; d <= '9'; ++d)
            ends.emplace_back(1, d);
    return ends;
}

int progressTotal(const Options& options)
{
    return 8 + static_cast<int>(effectiveLineEnd(options).size() + options.lineStart.size());
}

}  // namespace quill
