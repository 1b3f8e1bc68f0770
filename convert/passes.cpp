// The pass-by-pass engine: each pass is one replace-all over the whole text.
#include "reference.h"

namespace quill {
namespace {

const std::string kLf = "\n";
const std::string kMark = "\x0b";  // paragraph mark

}  // namespace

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

namespace reference {

Conversion convert(std::string_view source, const Options& options, const ProgressFn& progress)
{
    const std::string& kDot = options.middleDot;
    Conversion out;
    out.refusal = check(source);
    if (!out.ok())
        return out;

    std::string t = replaceAll(source, "\r\n", kLf, Mode::IgnoreCase);  // pass 1

    const CharSet ends = effectiveLineEnd(options);
    const int total = progressTotal(options);
    int counter = 0;
    auto point = [&] {
        ++counter;
        if (progress)
            progress(counter, total);
    };

    if (options.removeTrailingBlanks)
        t = replaceAll(t, " \n", kLf, Mode::IgnoreCase);
    point();
    if (options.mergeBlanks)
        t = replaceAll(t, "  ", " ", Mode::IgnoreCase);
    point();
    for (const std::string& c : ends) {
        t = replaceAll(t, c + kLf, c + kMark, Mode::Exact);
        point();
    }
    for (const std::string& c : options.lineStart) {
        t = replaceAll(t, kLf + c, kMark + c, Mode::Exact);
        point();
    }
    t = replaceAll(t, "\n\n\n", kMark, Mode::IgnoreCase);
    point();
    if (options.mergeDoubleBreaks) {
        t = replaceAll(t, "\n\n", kLf, Mode::IgnoreCase);
        t = replaceAll(t, "\x0b\x0b", kMark, Mode::IgnoreCase);
    }
    point();
    t = replaceAll(t, "  ", " ", Mode::IgnoreCase);
    point();
    t = replaceAll(t, kLf, options.markJoins ? kDot : " ", Mode::IgnoreCase);
    point();
    if (options.removeIndent) {
        if (options.markJoins)
            t = replaceAll(t, kDot + " ", kDot, Mode::Exact);
        else
            t = replaceAll(t, "  ", "", Mode::Exact);
    }
    point();
    t = replaceAll(t, kMark, options.doubleBreaks ? "\r\n\r\n" : "\r\n", Mode::IgnoreCase);
    point();

    out.result = std::move(t);
    return out;
}

}  // namespace reference
}  // namespace quill
