// A small tmpfs mounted over a folder, for a full disk for real. Mounting needs the right to
// (CI runs as root); a test skips with error() where it is missing. Undone when it goes.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

namespace testsupport {

class SmallDisk {
public:
    SmallDisk(const QString& mountPoint, const char* size) : point_(QFile::encodeName(mountPoint))
    {
        QDir().mkpath(mountPoint);
        const QByteArray options = QByteArray("size=") + size;
        mounted_ = ::mount("tmpfs", point_.constData(), "tmpfs", 0, options.constData()) == 0;
        error_ = mounted_ ? 0 : errno;
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount(point_.constData());
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }
    const char* error() const { return std::strerror(error_); }

private:
    QByteArray point_;
    bool mounted_ = false;
    int error_ = 0;
};

}  // namespace testsupport
