// The one error a failing file or pane operation throws. Its text is what the error box
// shows, without the full stop the box puts at the end.
#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

class UserError : public std::runtime_error {
public:
    explicit UserError(const QString& text);
    QString text() const { return text_; }

    static UserError cannotOpen(const QString& path, const QString& cause);
    static UserError cannotCreate(const QString& path, const QString& cause);
    // Not every byte reached the file (a full disk): named, so a batch tells which one.
    static UserError cannotWrite(const QString& path, const QString& cause);
    static UserError memoCapacity();

private:
    QString text_;
};

// Inside a catch: the error being handled, worded as a UserError is.
QString currentErrorText();

// The system's description of a failure as the error texts take it: without trailing
// blanks or full stops, which the error box would double.
QString causeText(QString description);

// The text as the error box shows it: with one full stop at the end.
QString boxText(const QString& text);

}  // namespace platform
