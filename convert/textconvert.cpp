#include "convert/textconvert.h"

#include "convert/smart.h"

namespace quill {
namespace {

Conversion convertWith(std::string_view source, const Options& options, const TextOptions& text,
                       const ProgressFn& progress, Explanation* explain)
{
    const Encoding encoding = resolveEncoding(source, text.encoding);
    if (encoding == Encoding::Cp949 && !text.smart)
        return convert(source, options, progress);

    const bool bom = encoding == Encoding::Utf8 && hasUtf8Bom(source);
    const std::string_view body = bom ? source.substr(kUtf8Bom.size()) : source;
    const Options o = optionsFor(options, text, encoding);
    Conversion c = text.smart ? convertSmart(body, o, encoding, text.dictionary, progress, explain)
                              : convert(body, o, progress);
    if (c.ok() && bom)
        c.result.insert(0, kUtf8Bom);
    return c;
}

}  // namespace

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
    return convertWith(source, options, text, progress, nullptr);
}

Conversion convertExplained(std::string_view source, const Options& options, const TextOptions& text,
                            Explanation& explain)
{
    TextOptions smart = text;
    smart.smart = true;
    return convertWith(source, options, smart, {}, &explain);
}

}  // namespace quill
