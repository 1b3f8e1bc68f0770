// Reading and writing whole files in tests, failing the test when the file system does, and
// listing a folder.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace testsupport {

// The worked example of the line-joining rules as a file with CR LF breaks, and what a
// simple save of it writes under the default options.
inline const QByteArray kWorkedExample(
    "Rain fell\r\n\r\nall night. \r\nMorning came\r\n(slowly)\r\nand the\r\n\r\n\r\nbirds sang\r\n");
inline const QByteArray kWorkedExampleSaved(
    "Rain fell all night.\r\n\r\nMorning came\r\n\r\n(slowly)\r\n\r\nand the\r\n\r\nbirds sang \r\n");

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly))
        << path.toStdString() << ": " << f.errorString().toStdString();
    return f.readAll();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly))
        << path.toStdString() << ": " << f.errorString().toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}

// The names in a folder, hidden and special files included, sorted.
inline QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

}  // namespace testsupport
