#include "files/encodedload.h"

#include "text/loadrules.h"
#include "platform/usererror.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace files {

EncodedText loadTextAs(const QString& path, qsizetype capacity, quill::Encoding requested)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::UserError::cannotOpen(path, platform::causeText(file.errorString()));
    if (!file.isSequential() && file.size() > capacity)
        throw platform::UserError::memoCapacity();
    QByteArray raw;
    if (!file.isSequential()) {
        raw = file.read(file.size());
    } else {
        // A pipe is read until one byte past the capacity: that byte is enough to refuse it.
        while (raw.size() <= capacity) {
            const QByteArray piece = file.read(std::min<qint64>(1 << 20, capacity + 1 - raw.size()));
            if (piece.isEmpty())
                break;
            raw += piece;
        }
    }
    if (file.error() != QFileDevice::NoError)
        throw platform::UserError::cannotOpen(path, platform::causeText(file.errorString()));
    if (raw.size() > capacity)
        throw platform::UserError::memoCapacity();

    std::string_view bytes(raw.constData(), std::size_t(raw.size()));
    if (const void* nul = std::memchr(bytes.data(), 0, bytes.size()))
        bytes = bytes.substr(0, std::size_t(static_cast<const char*>(nul) - bytes.data()));
    EncodedText out{QByteArray(raw.size() * 2, Qt::Uninitialized), quill::resolveEncoding(bytes, requested)};
    const std::size_t size = out.encoding == quill::Encoding::Utf8
                                 ? text::applyLoadRulesUtf8Into(bytes, out.text.data())
                                 : text::applyLoadRulesInto(bytes, out.text.data());
    out.text.resize(qsizetype(size));
    if (out.text.size() > capacity)
        throw platform::UserError::memoCapacity();
    return out;
}

}  // namespace files
