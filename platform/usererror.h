// The one error a failing file or pane operation throws. Its text is what the error box
// shows, without the full stop the box puts at the end.
#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

class UserError : public std::runtime_error {
public:
    // What failed, so a caller that words messages in another language can say it again.
    enum class Kind { Other, CannotOpen, CannotCreate, CannotWrite, MemoCapacity };

    explicit UserError(const QString& text);
    QString text() const { return text_; }
    Kind kind() const { return kind_; }
    QString path() const { return path_; }    // of the file errors
    QString cause() const { return cause_; }  // the system's description, as the text has it

    static UserError cannotOpen(const QString& path, const QString& cause);
    static UserError cannotCreate(const QString& path, const QString& cause);
    // Not every byte reached the file (a full disk): named, so a batch tells which one.
    static UserError cannotWrite(const QString& path, const QString& cause);
    static UserError memoCapacity();

private:
    UserError(Kind kind, const QString& text, const QString& path = {}, const QString& cause = {});

    QString text_;
    Kind kind_ = Kind::Other;
    QString path_;
    QString cause_;
};

// Inside a catch: the error being handled, worded as a UserError is.
QString currentErrorText();

// The system's description of a failure as the error texts take it: without trailing
// blanks or full stops, which the error box would double.
QString causeText(QString description);

// The text as the error box shows it: with one full stop at the end.
QString boxText(const QString& text);

}  // namespace platform
