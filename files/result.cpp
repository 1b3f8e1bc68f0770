#include "files/result.h"

#include "platform/memory.h"

namespace files {
namespace {

// The engine writes straight into the array the result keeps, with room for `capacity` bytes
// and the final CR LF, so a novel is never copied.
template <typename Write>
Result intoKeptArray(std::size_t capacity, const Write& write)
{
    Result result;
    QByteArray& text = result.text;
    text = QByteArray(qsizetype(capacity) + 2, Qt::Uninitialized);
    platform::preferLargePages(text.data(), std::size_t(text.size()));
    const quill::Written run = write(text.data());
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

}  // namespace

Result convertResult(std::string_view source, const quill::Options& options,
                     const quill::ProgressFn& progress, Engine engine)
{
    return intoKeptArray(quill::resultCapacity(source, options),
                         [&](char* out) { return engine(source, options, out, progress); });
}

Result convertTextResult(std::string_view source, const quill::Options& options,
                         const quill::TextOptions& text, const quill::ProgressFn& progress)
{
    quill::Reading reading(source, options, text);
    return convertTextResult(reading, progress);
}

Result convertTextResult(quill::Reading& reading, const quill::ProgressFn& progress)
{
    return intoKeptArray(reading.capacity(), [&](char* out) { return reading.convertInto(out, progress); });
}

}  // namespace files
