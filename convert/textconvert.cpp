#include "convert/textconvert.h"

#include "convert/reading.h"

namespace quill {

Options optionsFor(const Options& options, const TextOptions& text, Encoding encoding)
{
    Options o = options;
    if (encoding == Encoding::Utf8) {
        o.lineEnd = text.lineEndUtf8;
        o.lineStart = text.lineStartUtf8;
        o.middleDot = std::string(kUtf8MiddleDot);
    }
    return o;
}

Conversion convertText(std::string_view source, const Options& options, const TextOptions& text,
                       const ProgressFn& progress)
{
    return Reading(source, options, text).takeResult(progress);
}

std::size_t textResultCapacity(std::string_view source, const Options& options, const TextOptions& text)
{
    return Reading(source, options, text).capacity();
}

Written convertTextInto(std::string_view source, const Options& options, const TextOptions& text, char* out,
                        const ProgressFn& progress)
{
    return Reading(source, options, text).convertInto(out, progress);
}

Conversion convertExplained(std::string_view source, const Options& options, const TextOptions& text,
                            Explanation& explain)
{
    TextOptions smart = text;
    smart.smart = true;
    ReadingOptions how;
    const Reading* reading = nullptr;
    bool styled = false;
    // The style is known before the first break, as the mode tells it.
    how.onBreak = [&](const ExplainedBreak& b) {
        if (!styled) {
            styled = true;
            explain.style = reading->style();
            explain.figures = reading->figures();
        }
        if (explain.onBreak)
            explain.onBreak(b);
    };
    Reading r(source, options, smart, std::move(how));
    reading = &r;
    explain.encoding = r.encoding();
    Conversion c = r.takeResult();
    explain.style = r.style();
    explain.figures = r.figures();
    return c;
}

}  // namespace quill
