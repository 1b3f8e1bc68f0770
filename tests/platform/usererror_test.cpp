// The texts of the error box.
#include "platform/usererror.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

TEST(UserError, TextsOfTheErrorBox)
{
    const QString path = QStringLiteral("/tmp/없는 \"파일\".txt");
    EXPECT_EQ(platform::UserError::cannotOpen(path, QStringLiteral("No such file or directory")).text(),
              QStringLiteral("Cannot open file \"/tmp/없는 \"파일\".txt\". No such file or directory"));
    EXPECT_EQ(platform::UserError::cannotCreate(path, QStringLiteral("Is a directory")).text(),
              QStringLiteral("Cannot create file \"/tmp/없는 \"파일\".txt\". Is a directory"));
    EXPECT_EQ(platform::UserError::memoCapacity().text(), QStringLiteral("Text exceeds memo capacity"));
    EXPECT_EQ(platform::UserError::cannotWrite(path, QStringLiteral("No space left on device")).text(),
              QStringLiteral("Cannot write file \"/tmp/없는 \"파일\".txt\". No space left on device"));
}

TEST(UserError, PercentSignsInPathsSurvive)
{
    // %1-style placeholders in a path must not be filled with the cause.
    const QString path = QStringLiteral("/tmp/%1 %2.txt");
    EXPECT_EQ(platform::UserError::cannotOpen(path, QStringLiteral("cause")).text(),
              QStringLiteral("Cannot open file \"/tmp/%1 %2.txt\". cause"));
}

TEST(UserError, WhatCarriesTheTextAsUtf8)
{
    const platform::UserError e = platform::UserError::cannotOpen(QStringLiteral("가.txt"), QStringLiteral("x"));
    EXPECT_STREQ(e.what(), "Cannot open file \"가.txt\". x");
}

TEST(CauseText, NoTrailingFullStopOrBlank)
{
    const std::pair<const char*, const char*> cases[] = {
        {"No such file or directory", "No such file or directory"},
        {"Is a directory.", "Is a directory"},
        {"Disk full. . ", "Disk full"},
        {"e.g. inside stays", "e.g. inside stays"},
        {". ", ""},
    };
    for (const auto& [description, cause] : cases)
        EXPECT_EQ(platform::causeText(QString::fromUtf8(description)), QString::fromUtf8(cause)) << description;
    for (int code : {ENOENT, EACCES, EISDIR, ENOSPC}) {
        const QString cause = platform::causeText(QString::fromLocal8Bit(std::strerror(code)));
        SCOPED_TRACE(code);
        EXPECT_FALSE(cause.isEmpty());
        EXPECT_FALSE(cause.endsWith(u'.') || cause.endsWith(u' '));
    }
}

TEST(BoxText, EndsWithOneFullStop)
{
    EXPECT_EQ(platform::boxText(QStringLiteral("Stream write error")), QStringLiteral("Stream write error."));
    EXPECT_EQ(platform::boxText(QStringLiteral("done.")), QStringLiteral("done."));
    EXPECT_EQ(platform::boxText(QString()), QStringLiteral("."));
}

}  // namespace
