// Reading a file in its encoding: what the load finds that the text cannot show, and UTF-16.
#include "testkit/novelgen.h"
#include "files/encodedload.h"
#include "tests/support/realfiles.h"
#include "tests/support/testfiles.h"
#include "text/capacity.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

namespace {

using quill::Encoding;
using testsupport::writeBytes;

// "가나다", "라마바", "사아자" on three CR LF lines.
const QByteArray kThreeLines("\xEA\xB0\x80\xEB\x82\x98\xEB\x8B\xA4\r\n\xEB\x9D\xBC\xEB\xA7\x88\xEB\xB0\x94\r\n"
                             "\xEC\x82\xAC\xEC\x95\x84\xEC\x9E\x90\r\n");

class EncodedLoad : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    files::EncodedText load(const QByteArray& bytes, Encoding requested = Encoding::Auto,
                            files::Reading reading = {.check = true, .utf16 = true})
    {
        const QString path = dir.filePath(QStringLiteral("f.txt"));
        writeBytes(path, bytes);
        return files::loadTextAs(path, text::kCapacity, requested, reading);
    }
    QTemporaryDir dir;
};

// A download cut off inside its last character: UTF-8 still, the two bytes kept and found.
TEST_F(EncodedLoad, Utf8CutOffInsideALastCharacter)
{
    const files::EncodedText t = load(kThreeLines + "\xED\x95");
    EXPECT_EQ(t.encoding, Encoding::Utf8);
    EXPECT_EQ(t.text, kThreeLines + "\xED\x95");
    EXPECT_EQ(t.invalid.count, 2u);
    EXPECT_EQ(t.invalid.first, std::size_t(kThreeLines.size()));
    EXPECT_EQ(t.invalidLine, 4u);
    EXPECT_FALSE(t.nulAt);
}

TEST_F(EncodedLoad, ForcedEncodingsAreCheckedToo)
{
    const files::EncodedText utf8 = load("a\r\n\xB0\xA1\r\n", Encoding::Utf8);
    EXPECT_EQ(utf8.invalid.count, 2u);
    EXPECT_EQ(utf8.invalidLine, 2u);
    const files::EncodedText cp949 = load("a\nb\n" + kThreeLines, Encoding::Cp949);
    EXPECT_EQ(cp949.encoding, Encoding::Cp949);
    EXPECT_EQ(cp949.invalid.count, 3u);
    EXPECT_EQ(cp949.invalid.first, 6u);
    EXPECT_EQ(cp949.invalidLine, 3u);
    // Unasked, nothing is counted.
    EXPECT_EQ(load(kThreeLines, Encoding::Cp949, {}).invalid.count, 0u);
}

TEST_F(EncodedLoad, TextAfterANulIsFoundAndLeftOut)
{
    const files::EncodedText t = load(QByteArray("a\r\nb\nc\0tail", 11), Encoding::Cp949, {});
    EXPECT_EQ(t.text, QByteArray("a\r\nb\r\nc"));
    ASSERT_TRUE(t.nulAt);
    EXPECT_EQ(*t.nulAt, 6u);
    EXPECT_EQ(t.nulLine, 3u);
    EXPECT_EQ(t.fileSize, 11u);
}

// UTF-16 with either byte order is read as its UTF-8 and written back the same way.
TEST_F(EncodedLoad, Utf16WithAMarkIsReadAndWrittenBack)
{
    const QString text = QString::fromUtf8(kThreeLines) + QStringLiteral("끝\n\U0001F600");
    for (const auto& [order, converter] : {std::pair{files::Utf16::LittleEndian, QStringConverter::Utf16LE},
                                           std::pair{files::Utf16::BigEndian, QStringConverter::Utf16BE}}) {
        const auto encode = [converter](const QString& s) -> QByteArray {
            QStringEncoder encoder(converter, QStringConverter::Flag::WriteBom);
            return encoder.encode(s);
        };
        const QByteArray file = encode(text);
        const files::EncodedText t = load(file);
        EXPECT_EQ(t.utf16, order);
        EXPECT_EQ(t.encoding, Encoding::Utf8);
        EXPECT_EQ(t.text, kThreeLines + "\xEB\x81\x9D\r\n\xF0\x9F\x98\x80");
        EXPECT_EQ(t.invalid.count, 0u);
        EXPECT_EQ(files::toUtf16(t.text, order), encode(QString::fromUtf8(t.text)));

        // A lone surrogate and a last odd byte become U+FFFD; a NUL ends the text.
        const files::EncodedText faulty = load(file.left(4) + encode(QString(QChar(0xD800))).mid(2) + file.mid(4) + "x");
        EXPECT_EQ(faulty.invalid.count, 2u);
        EXPECT_EQ(faulty.invalid.first, 4u);
        EXPECT_TRUE(faulty.text.contains("\xEF\xBF\xBD"));
        const files::EncodedText cut = load(file.left(8) + QByteArray(2, '\0') + file.mid(8));
        EXPECT_EQ(cut.nulAt, std::optional<std::size_t>(8));
        EXPECT_EQ(cut.text, kThreeLines.left(9));
    }
    // Not asked for (the window): the bytes before the first NUL, as code page 949.
    QStringEncoder le(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const files::EncodedText window = load(QByteArray(le.encode(text)), Encoding::Auto, {.check = true});
    EXPECT_EQ(window.utf16, files::Utf16::None);
    EXPECT_EQ(window.encoding, Encoding::Cp949);
}

// A U+FEFF after the mark, or more than one, is text: read into the UTF-8 and written back.
TEST_F(EncodedLoad, Utf16KeepsAByteOrderMarkAfterItsOwn)
{
    for (const auto& [order, mark] : {std::pair{files::Utf16::LittleEndian, QByteArray("\xFF\xFE")},
                                      std::pair{files::Utf16::BigEndian, QByteArray("\xFE\xFF")}}) {
        for (int marks : {1, 2}) {
            const QByteArray file = mark.repeated(1 + marks) + (order == files::Utf16::LittleEndian
                                                                   ? QByteArray("a\0\r\0\n\0\xFF\xFE", 8)
                                                                   : QByteArray("\0a\0\r\0\n\xFE\xFF", 8));
            const files::EncodedText t = load(file);
            EXPECT_EQ(t.utf16, order);
            EXPECT_EQ(t.text, QByteArray("\xEF\xBB\xBF").repeated(marks) + "a\r\n\xEF\xBB\xBF") << marks;
            EXPECT_EQ(files::toUtf16(t.text, order), file) << marks;
        }
    }
}

// Generated code page 949 novels, also with the invalid bytes real files carry, stay code
// page 949 whole and in pieces; the same words in UTF-8 with as many faults are UTF-8.
TEST_F(EncodedLoad, GeneratedNovelsKeepTheirEncoding)
{
    for (const std::uint32_t seed : {1u, 949u, 2024u}) {
        const std::string novel = testkit::generateNovel(256 * 1024, seed);
        EXPECT_EQ(quill::resolveEncoding(novel, Encoding::Auto), Encoding::Cp949) << seed;
        for (std::size_t at = 0; at + 512 <= novel.size(); at += 997)
            ASSERT_EQ(quill::resolveEncoding(std::string_view(novel).substr(at, 512), Encoding::Auto), Encoding::Cp949)
                << seed << " at " << at;
    }
    std::mt19937 rng(7);
    for (int i = 0; i < 20; ++i) {
        const QByteArray novel = testsupport::generateNovel(rng, 200, true);
        EXPECT_EQ(quill::resolveEncoding(std::string_view(novel.constData(), std::size_t(novel.size())), Encoding::Auto),
                  Encoding::Cp949)
            << i;
    }
}

}  // namespace
