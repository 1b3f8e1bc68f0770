#include "files/result.h"

#include "platform/memory.h"

namespace files {

Result convertResult(std::string_view source, const quill::Options& options,
                     const quill::ProgressFn& progress, Engine engine)
{
    Result result;
    QByteArray& text = result.text;
    text = QByteArray(qsizetype(quill::resultCapacity(source, options)) + 2, Qt::Uninitialized);
    platform::preferLargePages(text.data(), std::size_t(text.size()));
    const quill::Written run = engine(source, options, text.data(), progress);
    result.refusal = run.refusal;
    if (!run.ok()) {
        text.clear();
        return result;
    }
    text[qsizetype(run.size)] = '\r';
    text[qsizetype(run.size) + 1] = '\n';
    text.resize(qsizetype(run.size) + 2);
    return result;
}

Result convertTextResult(std::string_view source, const quill::Options& options,
                         const quill::TextOptions& text, const quill::ProgressFn& progress)
{
    if (!text.smart && quill::resolveEncoding(source, text.encoding) == quill::Encoding::Cp949)
        return convertResult(source, options, progress);
    // As convertResult: the engine writes into the array the result keeps.
    Result result;
    QByteArray& out = result.text;
    out = QByteArray(qsizetype(quill::textResultCapacity(source, options, text)) + 2, Qt::Uninitialized);
    platform::preferLargePages(out.data(), std::size_t(out.size()));
    const quill::Written run = quill::convertTextInto(source, options, text, out.data(), progress);
    result.refusal = run.refusal;
    if (!run.ok()) {
        out.clear();
        return result;
    }
    out[qsizetype(run.size)] = '\r';
    out[qsizetype(run.size) + 1] = '\n';
    out.resize(qsizetype(run.size) + 2);
    return result;
}

}  // namespace files
