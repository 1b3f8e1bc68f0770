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

}  // namespace files
