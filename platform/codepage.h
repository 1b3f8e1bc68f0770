// Code page 949 (Windows' table) to UTF-16 and back.
#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

namespace platform {

// Bytes that form no character show as U+FFFD; only display should rely on this.
QString fromCodePage(const QByteArray& bytes);
QString fromCodePage(const std::string& bytes);

// A character that code page 949 lacks becomes '?'.
QByteArray toCodePage(const QString& text);

// A character set typed into an edit: one entry per UTF-16 code unit, each as the bytes
// of one code-page character (a lone surrogate becomes '?').
std::vector<std::string> charSetFromText(const QString& text);
// The set as an edit shows it: its characters one after another.
QString textOfCharSet(const std::vector<std::string>& set);

}  // namespace platform
