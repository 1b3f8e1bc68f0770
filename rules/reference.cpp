// The pass-by-pass engine: each pass is one replace-all over the whole text.
#include "rules/reference.h"

namespace quill {
namespace {

const std::string kLf = "\n";
// A break that must survive becomes this byte, so the later pass that joins lines at each LF
// leaves it alone.
const std::string kMark = "\x0b";  // paragraph mark

}  // namespace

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
    // Runs after a step even when its option is off, so counter ends at total, as progressTotal
    // works it out.
    auto point = [&] {
        ++counter;
        if (progress)
            progress(counter, total);
    };

    // Must come before the ends loop, which needs the character right against the LF. replaceAll
    // does not rescan its output, so "a  \n" keeps one blank.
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
    // Four LFs become a mark and one LF, which is then joined like a single break.
    t = replaceAll(t, "\n\n\n", kMark, Mode::IgnoreCase);
    point();
    if (options.mergeDoubleBreaks) {
        t = replaceAll(t, "\n\n", kLf, Mode::IgnoreCase);
        t = replaceAll(t, "\x0b\x0b", kMark, Mode::IgnoreCase);
    }
    point();
    // Runs before LFs turn into blanks, so blanks made by the joins are not collapsed here.
    t = replaceAll(t, "  ", " ", Mode::IgnoreCase);
    point();
    t = replaceAll(t, kLf, options.markJoins ? kDot : " ", Mode::IgnoreCase);
    point();
    // With markJoins off, "a\n b" is "a  b" by now and comes out as "ab": the join's blank goes
    // with the indent.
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
