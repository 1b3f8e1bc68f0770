// A small tmpfs mounted over a folder, for a full disk for real; with a count of inodes, also a
// disk that takes no new file once that many (the folder itself counts one) are made, while the
// files there can still be written. Mounting needs the right to (CI runs as root); a test skips
// with error() where it is missing. Undone when it goes.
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
    SmallDisk(const QString& mountPoint, const char* size, int inodes = 0) : point_(QFile::encodeName(mountPoint))
    {
        QDir().mkpath(mountPoint);
        QByteArray options = QByteArray("size=") + size;
        if (inodes > 0)
            options += ",nr_inodes=" + QByteArray::number(inodes);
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
