// A folder that takes no new file while the files already named stay writable, for root as
// well: the folder becomes a read-only bind mount, and each kept file is bound over it again,
// writable. That needs the right to mount; another user gets the same from the folder's
// permission bits. Undone when it goes.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

class LockedFolder {
public:
    LockedFolder(const QString& folder, const QStringList& keepWritable) : folder_(folder)
    {
        if (::geteuid() != 0) {
            ready_ = QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            chmodded_ = ready_;
            if (!ready_)
                why_ = "cannot take the write permission from the folder";
            return;
        }
        if (!bind(folder))
            return;
        for (const QString& file : keepWritable)
            if (!bind(file))
                return;
        const QByteArray point = QFile::encodeName(folder);
        if (::mount("none", point.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            fail("cannot make a bind mount read-only here");
            return;
        }
        ready_ = true;
    }

    ~LockedFolder()
    {
        if (chmodded_)
            QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        for (auto point = mounted_.rbegin(); point != mounted_.rend(); ++point)
            ::umount2(point->constData(), MNT_DETACH);
    }

    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

    bool ready() const { return ready_; }
    // Why the folder could not be locked, for the skip message.
    const std::string& why() const { return why_; }

private:
    bool bind(const QString& path)
    {
        const QByteArray point = QFile::encodeName(path);
        if (::mount(point.constData(), point.constData(), nullptr, MS_BIND, nullptr) != 0) {
            fail("cannot bind-mount here");
            return false;
        }
        mounted_.push_back(point);
        return true;
    }

    void fail(const char* what) { why_ = std::string(what) + ": " + std::strerror(errno); }

    QString folder_;
    std::vector<QByteArray> mounted_;
    bool ready_ = false;
    bool chmodded_ = false;
    std::string why_;
};

}  // namespace testsupport
