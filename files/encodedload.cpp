#include "files/encodedload.h"

#include "text/loadrules.h"
#include "files/fileio.h"
#include "platform/memory.h"
#include "platform/usererror.h"

#include <cstring>

namespace files {

EncodedText loadTextAs(const QString& path, qsizetype capacity, quill::Encoding requested)
{
    const QByteArray raw = readRaw(path, capacity);
    std::string_view bytes(raw.constData(), std::size_t(raw.size()));
    // The load rules stop at the first NUL, so the guess looks no further either.
    if (requested == quill::Encoding::Auto) {
        if (const void* nul = std::memchr(bytes.data(), 0, bytes.size()))
            bytes = bytes.substr(0, std::size_t(static_cast<const char*>(nul) - bytes.data()));
    }
    // Pages of the buffer that the text does not reach are never touched.
    EncodedText out{QByteArray(raw.size() * 2, Qt::Uninitialized), quill::resolveEncoding(bytes, requested)};
    platform::preferLargePages(out.text.data(), std::size_t(out.text.size()));
    const std::size_t size = out.encoding == quill::Encoding::Utf8
                                 ? text::applyLoadRulesUtf8Into(bytes, out.text.data())
                                 : text::applyLoadRulesInto(bytes, out.text.data());
    out.text.resize(qsizetype(size));
    // Line breaks may double the size: the pane takes no more than its capacity.
    if (out.text.size() > capacity)
        throw platform::UserError::memoCapacity();
    return out;
}

}  // namespace files
