// The default line-end and line-start sets are the same characters, in the same order, in both
// encodings: each code page 949 entry is what the platform's converter makes of the UTF-8 one.
#include "rules/rules.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

std::string toCp949(const std::string& utf8)
{
    QStringEncoder encoder("windows-949");
    const QByteArray bytes = encoder.encode(QString::fromStdString(utf8));
    return bytes.toStdString();
}

TEST(DefaultSets, AreTheSameCharactersInBothEncodings)
{
    const struct {
        quill::CharSet cp949;
        quill::CharSet utf8;
        std::size_t count;
    } sets[] = {
        {quill::defaultLineEnd(), quill::defaultLineEndUtf8(), 21},
        {quill::defaultLineStart(), quill::defaultLineStartUtf8(), 16},
    };
    for (const auto& set : sets) {
        ASSERT_EQ(set.cp949.size(), set.count);
        ASSERT_EQ(set.utf8.size(), set.count);
        for (std::size_t i = 0; i < set.count; ++i)
            EXPECT_EQ(set.cp949[i], toCp949(set.utf8[i])) << set.utf8[i];
    }
}

}  // namespace
