// Code page 949 as Windows defines it, through Qt's "windows-949" converter.
#include "platform/codepage.h"
#include "convert/convert.h"
#include "text/encoding.h"

#include <gtest/gtest.h>

namespace {

QByteArray bytes(const std::string& s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

struct CharCase {
    char16_t unit;
    const char* bytes;
};

TEST(CodePage, WindowsTableNotIbms)
{
    // IBM's table decodes A1 A4 to U+30FB and has no B0 41.
    const std::vector<CharCase> cases = {
        {u'\u00B7', "\xA1\xA4"}, {u'\uCE9A', "\xB0\x41"}, {u'\u201D', "\xA1\xB1"},
        {u'\u2019', "\xA1\xAF"}, {u'\u300D', "\xA1\xB9"}, {u'\u300F', "\xA1\xBB"},
        {u'\u2018', "\xA1\xAE"}, {u'\u201C', "\xA1\xB0"}, {u'\u300C', "\xA1\xB8"},
        {u'\u300E', "\xA1\xBA"}, {u'\uAC00', "\xB0\xA1"}, {u'\uD79D', "\xC8\xFE"},
        {u'\uD7A3', "\xC6\x52"},
        {u'A', "A"},             {u'\x7F', "\x7F"},
    };
    for (const CharCase& c : cases) {
        const QString text(QChar(c.unit));
        SCOPED_TRACE(testing::Message() << std::hex << int(c.unit));
        EXPECT_EQ(platform::toCodePage(text), QByteArray(c.bytes));
        EXPECT_EQ(platform::fromCodePage(QByteArray(c.bytes)), text);
    }
}

TEST(CodePage, MissingCharacterBecomesQuestionMark)
{
    // U+00E9 and U+0100 are not in code page 949; the text around them survives.
    EXPECT_EQ(platform::toCodePage(QStringLiteral(u"a\u00E9b\u0100c")), QByteArray("a?b?c"));
    EXPECT_EQ(platform::toCodePage(QString()), QByteArray());
}

TEST(CodePage, EveryTwoByteCharacterRoundTrips)
{
    // Each two-byte code the table decodes to one character comes back as the same bytes.
    int checked = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x41; trail <= 0xFE; ++trail) {
            const bool validTrail = (trail <= 0x5A) || (trail >= 0x61 && trail <= 0x7A) || trail >= 0x81;
            if (!validTrail)
                continue;
            QByteArray code;
            code.append(char(lead)).append(char(trail));
            const QString decoded = platform::fromCodePage(code);
            if (decoded.size() != 1 || decoded[0] == QChar::ReplacementCharacter)
                continue;
            ++checked;
            ASSERT_EQ(platform::toCodePage(decoded), code) << std::hex << lead << " " << trail;
        }
    }
    EXPECT_GT(checked, 17000);  // 8822 Hangul syllables of the extension and 8000 more of KS X 1001
}

TEST(CodePage, HangulSyllablesAllExist)
{
    // Every modern syllable U+AC00..U+D7A3 has two bytes in code page 949.
    for (char16_t u = 0xAC00; u <= 0xD7A3; ++u) {
        const QByteArray b = platform::toCodePage(QString(QChar(u)));
        ASSERT_EQ(b.size(), 2) << std::hex << int(u);
        ASSERT_GE(static_cast<unsigned char>(b[0]), 0x81);
    }
}

TEST(CharSetFromText, DefaultEditTextsGiveTheEngineDefaults)
{
    const QString lineEnd = QStringLiteral(u".*~!)-_=]}\"\u201D''\u2019;>?/\u300D\u300F");
    const QString lineStart = QStringLiteral(u"*(-_+=[{''\u2018\"\u201C<\u300C\u300E");
    ASSERT_EQ(lineEnd.size(), 21);
    ASSERT_EQ(lineStart.size(), 16);
    EXPECT_EQ(platform::charSetFromText(lineEnd), quill::defaultLineEnd());
    EXPECT_EQ(platform::charSetFromText(lineStart), quill::defaultLineStart());
    EXPECT_EQ(platform::textOfCharSet(quill::defaultLineEnd()), lineEnd);
    EXPECT_EQ(platform::textOfCharSet(quill::defaultLineStart()), lineStart);
    // The UTF-8 defaults are the same characters in the same order.
    EXPECT_EQ(quill::charSetFromUtf8(lineEnd.toStdString()), quill::defaultLineEndUtf8());
    EXPECT_EQ(quill::charSetFromUtf8(lineStart.toStdString()), quill::defaultLineStartUtf8());
}

TEST(CharSetFromText, OneEntryPerCodeUnit)
{
    using Set = std::vector<std::string>;
    EXPECT_EQ(platform::charSetFromText(QString()), Set{});
    EXPECT_EQ(platform::charSetFromText(QStringLiteral(u"a\u00B7\uCE9Aa")),
              (Set{"a", "\xA1\xA4", "\xB0\x41", "a"}));
    // A character outside the code page, and each half of a surrogate pair, is '?'.
    EXPECT_EQ(platform::charSetFromText(QStringLiteral(u"\u00E9\U0001F600")), (Set{"?", "?", "?"}));
    const QChar lone[] = {QChar(0xD800), QChar(u'x')};
    EXPECT_EQ(platform::charSetFromText(QString(lone, 2)), (Set{"?", "x"}));
}

TEST(CodePage, StdStringOverloadDecodesTheSameBytes)
{
    const std::string text = "\xB0\xA1\xB3\xAA abc\r\n";
    EXPECT_EQ(platform::fromCodePage(text), platform::fromCodePage(bytes(text)));
    EXPECT_EQ(platform::fromCodePage(text), QStringLiteral(u"\uAC00\uB098 abc\r\n"));
}

}  // namespace

TEST(CodePage, LeadByteAtTheEndShowsAsReplacement)
{
    // The decoder would swallow a lone lead byte at the end; the pane must show something.
    EXPECT_EQ(platform::fromCodePage(QByteArray("a\xB0")), QStringLiteral(u"a\uFFFD"));
    EXPECT_EQ(platform::fromCodePage(QByteArray("\xB0\xA1\xB0")), QStringLiteral(u"\uAC00\uFFFD"));
    EXPECT_EQ(platform::fromCodePage(QByteArray("\xB0\xA1")), QStringLiteral(u"\uAC00"));
}

TEST(CodePage, IgnorableCharactersTheCodePageLacksBecomeQuestionMarks)
{
    // ICU would drop these silently; an empty set entry would make every line break a
    // paragraph break.
    EXPECT_EQ(platform::toCodePage(QStringLiteral(u"a\u061Cb\u200Bc")), QByteArray("a?b?c"));
    const std::vector<std::string> set = platform::charSetFromText(QStringLiteral(u".\u061C\uFEFF"));
    EXPECT_EQ(set, (std::vector<std::string>{".", "?", "?"}));
}
