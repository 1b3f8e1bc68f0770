// File name and folder of a path.
#include "platform/paths.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
    QString path;
    QString folder;
    QString name;
};

void expectSplits(const std::vector<PathCase>& cases)
{
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(platform::folderOf(c.path), c.folder);
        EXPECT_EQ(platform::fileNameOf(c.path), c.name);
        EXPECT_EQ(platform::folderOf(c.path) + platform::fileNameOf(c.path), c.path);
    }
}

TEST(Paths, CommonSplits)
{
    expectSplits({
        {QString(), QString(), QString()},
        {QStringLiteral("a.txt"), QString(), QStringLiteral("a.txt")},
        {QStringLiteral("/home/u/소설/1화.txt"), QStringLiteral("/home/u/소설/"), QStringLiteral("1화.txt")},
        {QStringLiteral("/home/u/"), QStringLiteral("/home/u/"), QString()},
        {QStringLiteral("/"), QStringLiteral("/"), QString()},
    });
}

#ifdef Q_OS_WIN
TEST(Paths, WindowsSeparators)
{
    expectSplits({
        {QStringLiteral("C:\\novels\\a.txt"), QStringLiteral("C:\\novels\\"), QStringLiteral("a.txt")},
        {QStringLiteral("C:a.txt"), QStringLiteral("C:"), QStringLiteral("a.txt")},
        {QStringLiteral("\\\\server\\share\\a.txt"), QStringLiteral("\\\\server\\share\\"), QStringLiteral("a.txt")},
        {QStringLiteral("C:/novels/a.txt"), QStringLiteral("C:/novels/"), QStringLiteral("a.txt")},
        // 표 is 0xC7 0xA5 in code page 949: a UTF-16 path never splits inside a character.
        {QStringLiteral(u"C:\\\uD45C.txt"), QStringLiteral("C:\\"), QStringLiteral(u"\uD45C.txt")},
    });
}
#else
TEST(Paths, BackslashAndColonBelongToLinuxNames)
{
    // Splitting there would name another file than the one loaded.
    expectSplits({
        {QStringLiteral("/tmp/a\\b.txt"), QStringLiteral("/tmp/"), QStringLiteral("a\\b.txt")},
        {QStringLiteral("/tmp/C:note.txt"), QStringLiteral("/tmp/"), QStringLiteral("C:note.txt")},
        {QStringLiteral("dir\\x:y.txt"), QString(), QStringLiteral("dir\\x:y.txt")},
    });
}
#endif

}  // namespace
