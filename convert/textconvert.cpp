#include "convert/textconvert.h"

#include <cstring>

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
    Conversion c = text.smart ? convertSmart(body, o, encoding, text.dictionary, text.tuning, progress, explain)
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

std::size_t textResultCapacity(std::string_view source, const Options& options, const TextOptions& text)
{
    const Options o = optionsFor(options, text, resolveEncoding(source, text.encoding));
    return text.smart ? smartResultCapacity(source, o) : resultCapacity(source, o);
}

Written convertTextInto(std::string_view source, const Options& options, const TextOptions& text, char* out,
                        const ProgressFn& progress)
{
    const Encoding encoding = resolveEncoding(source, text.encoding);
    if (encoding == Encoding::Cp949 && !text.smart)
        return convertInto(source, options, out, progress);

    const std::size_t bom = encoding == Encoding::Utf8 && hasUtf8Bom(source) ? kUtf8Bom.size() : 0;
    const std::string_view body = source.substr(bom);
    const Options o = optionsFor(options, text, encoding);
    Written w = text.smart ? convertSmartInto(body, o, encoding, text.dictionary, text.tuning, out + bom, progress)
                           : convertInto(body, o, out + bom, progress);
    if (w.ok() && bom > 0) {
        std::memcpy(out, kUtf8Bom.data(), bom);
        w.size += bom;
    }
    return w;
}

Conversion convertExplained(std::string_view source, const Options& options, const TextOptions& text,
                            Explanation& explain)
{
    TextOptions smart = text;
    smart.smart = true;
    return convertWith(source, options, smart, {}, &explain);
}

}  // namespace quill
