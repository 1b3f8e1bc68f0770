// A device put in front of a file by a test: it passes the first `limit` bytes on and then
// fails, as a full disk does. A write that got some bytes through reports that short count,
// one that got none through reports -1.
#pragma once

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <functional>

namespace testsupport {

class FailDevice final : public QIODevice {
public:
    static constexpr qint64 kNever = -1;

    // `handed` sees each write as the writer handed it over, before any of it passes on.
    FailDevice(QIODevice& file, qint64 limit, std::function<void(const QByteArray&)> handed = {})
        : file_(file), left_(limit), handed_(std::move(handed))
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* data, qint64 len) override
    {
        if (handed_)
            handed_(QByteArray(data, len));
        if (left_ == kNever)
            return file_.write(data, len);
        const qint64 part = std::min(len, left_);
        const qint64 passed = part > 0 ? file_.write(data, part) : 0;
        if (passed < 0)
            return -1;
        left_ -= passed;
        return passed > 0 ? passed : (len > 0 ? -1 : 0);
    }

private:
    QIODevice& file_;
    qint64 left_;
    std::function<void(const QByteArray&)> handed_;
};

}  // namespace testsupport
