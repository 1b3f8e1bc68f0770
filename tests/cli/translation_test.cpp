// The companion's Korean: lupdate, run over the sources into a fresh file, finds no text that
// the committed translation lacks, and every translation there is finished, present and keeps
// the placeholders of its English.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

struct Entry {
    QString translation;  // the numerus forms run together
    bool finished = true;
};

// The messages of a .ts file by context and source.
std::map<std::pair<QString, QString>, Entry> readTs(const QString& path)
{
    std::map<std::pair<QString, QString>, Entry> messages;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    Entry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"name") {
                context = xml.readElementText();
            } else if (xml.name() == u"message") {
                source.clear();
                entry = {};
            } else if (xml.name() == u"source") {
                source = xml.readElementText();
            } else if (xml.name() == u"translation") {
                // unfinished, vanished and obsolete texts are not shown by the program as they are.
                entry.finished = xml.attributes().value(QLatin1String("type")).isEmpty();
                entry.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            }
        } else if (xml.isEndElement() && xml.name() == u"message") {
            messages[{context, source}] = entry;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

std::multiset<QString> placeholders(const QString& text)
{
    static const QRegularExpression marker(QStringLiteral("%[0-9n]"));
    std::multiset<QString> found;
    for (const QRegularExpressionMatch& m : marker.globalMatch(text))
        found.insert(m.captured());
    return found;
}

TEST(Translation, EveryTextTheCompanionMarksHasItsKorean)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fresh = dir.filePath(QStringLiteral("fresh.ts"));
    QProcess lupdate;
    lupdate.setWorkingDirectory(QStringLiteral(QUILLMEND_CLI_SOURCES));
    lupdate.start(QStringLiteral(QUILLMEND_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral("."), QStringLiteral("-ts"), fresh});
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();

    const auto marked = readTs(fresh);
    const auto korean = readTs(QStringLiteral(QUILLMEND_KOREAN_TS));
    ASSERT_GT(marked.size(), 40u) << "lupdate found the texts";
    for (const auto& [key, unused] : marked) {
        SCOPED_TRACE(key.second.toStdString());
        const auto found = korean.find(key);
        ASSERT_NE(found, korean.end()) << "not in the Korean translation";
    }
    for (const auto& [key, entry] : korean) {
        SCOPED_TRACE(key.second.toStdString());
        EXPECT_TRUE(marked.count(key)) << "no longer in the code";
        EXPECT_TRUE(entry.finished);
        EXPECT_FALSE(entry.translation.isEmpty());
        EXPECT_EQ(placeholders(entry.translation), placeholders(key.second));
    }
}

}  // namespace
