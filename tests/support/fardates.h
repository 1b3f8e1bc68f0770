// Files dated where few file systems go: past the year 9999 or before the year 1.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>

namespace testsupport {

inline constexpr std::int64_t kYear10000 = 253402300800 + 86400;  // 10000-01-02
inline constexpr std::int64_t kYearMinus1199 = -99999999999;

// A folder for such files: tmpfs keeps 64-bit times, ext4 only up to 2446.
inline QString farDatesFolder()
{
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
}

// Dates the file; false when its file system does not keep that date.
inline bool setFileTime(const QString& path, std::int64_t seconds)
{
    const QByteArray name = QFile::encodeName(path);
    const timespec times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
    struct stat st;
    return utimensat(AT_FDCWD, name.constData(), times, 0) == 0 && stat(name.constData(), &st) == 0
        && std::int64_t(st.st_mtim.tv_sec) == seconds;
}

}  // namespace testsupport
