// Path splitting on any path: folder and file name put back together give the path, the
// name holds no separator, the simple-save target stays in the source's folder, and in
// code page 949 text a separator is only ever a whole character.
#include "platform/codepage.h"
#include "files/fileio.h"
#include "platform/paths.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool isSeparator(QChar c)
{
#ifdef Q_OS_WIN
    return c == u'\\' || c == u'/' || c == u':';
#else
    return c == u'/';
#endif
}

void checkSplit(const QString& path)
{
    const QString name = platform::fileNameOf(path);
    const QString folder = platform::folderOf(path);
    check(folder + name == path);
    for (const QChar c : name)
        check(!isSeparator(c));
    check(folder.isEmpty() || isSeparator(folder.back()));
    check(platform::fileNameOf(name) == name);
    check(platform::folderOf(folder) == folder);
    check(platform::fileNameOf(folder).isEmpty());

    const QString target = files::simpleSaveTarget(path);
    check(platform::folderOf(target) == folder);
    check(platform::fileNameOf(target) == QStringLiteral("[S]") + name);
}

}  // namespace

// The first byte chooses how the rest becomes a path: code page 949 (as a dropped name
// arrives on Windows), UTF-8 (as a Linux file name), or raw UTF-16 code units, lone
// surrogates included.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 3) {
    case 0: {
        const QString path = platform::fromCodePage(bytes);
        checkSplit(path);
        // Where the bytes are valid text, the name is the bytes after the last separator
        // byte that starts a character: never the second byte of a two-byte character.
        if (platform::toCodePage(path) == bytes) {
            const QByteArray name = platform::toCodePage(platform::fileNameOf(path));
            check(bytes.endsWith(name));
            const qsizetype cut = bytes.size() - name.size();
            check(cut == 0 || isSeparator(QLatin1Char(bytes[cut - 1])));
        }
        break;
    }
    case 1:
        checkSplit(QString::fromUtf8(bytes));
        break;
    default: {
        QString path;
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
            path += QChar(char16_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8));
        checkSplit(path);
        break;
    }
    }
    return 0;
}
