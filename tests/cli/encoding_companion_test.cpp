// quillmend-convert with --encoding and --smart, on real files in a temporary folder.
#include "tests/support/testfiles.h"
#include "cli/args.h"
#include "cli/companion.h"
#include "convert/convert.h"
#include "tests/support/expectedsave.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sstream>

namespace {

using testsupport::expectedSave;
using testsupport::kWorkedExample;
using testsupport::kWorkedExampleSaved;
using testsupport::readBytes;
using testsupport::writeBytes;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

class Encodings : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
    Outcome run(const std::vector<std::string>& arguments)
    {
        std::ostringstream out;
        std::ostringstream err;
        const int status = cli::runCompanion(arguments, out, err);
        return {status, out.str(), err.str()};
    }
    QTemporaryDir dir;
};

// "각." then LF: in UTF-8 the last byte of 각 is 81, which code page 949 reads as a lead
// byte that would swallow the line break.
const QByteArray kUtf8Lines = "\xEA\xB0\x81.\n\xEB\x82\x98\n\xEB\x8B\xA4\n";

TEST_F(Encodings, AutoSavesUtf8InUtf8AndCp949AsBefore)
{
    writeBytes(dir.filePath("cp.txt"), kWorkedExample);
    writeBytes(dir.filePath("u.txt"), kUtf8Lines);
    writeBytes(dir.filePath("bom.txt"), "\xEF\xBB\xBF" + kUtf8Lines);
    const Outcome r = run({path("cp.txt"), path("u.txt"), path("bom.txt")});
    EXPECT_EQ(r.status, cli::kAllWritten) << r.err;
    EXPECT_EQ(readBytes(dir.filePath("[S]cp.txt")), kWorkedExampleSaved);
    EXPECT_EQ(readBytes(dir.filePath("[S]u.txt")), "\xEA\xB0\x81.\r\n\r\n\xEB\x82\x98 \xEB\x8B\xA4 \r\n");
    EXPECT_EQ(readBytes(dir.filePath("[S]bom.txt")), "\xEF\xBB\xBF\xEA\xB0\x81.\r\n\r\n\xEB\x82\x98 \xEB\x8B\xA4 \r\n");
}

TEST_F(Encodings, ATextTakenAsCp949IsReadAsTheWindowReadsIt)
{
    // Its lead bytes take the line breaks along, so too few lines are left: refused.
    writeBytes(dir.filePath("u.txt"), kUtf8Lines);
    const Outcome r = run({"--encoding=cp949", "-o", "-", path("u.txt")});
    EXPECT_EQ(r.status, cli::kSomeFailed);
    EXPECT_EQ(r.err, "u.txt: 파일 내용과 코드페이지를 확인해주세요.\n");

    const QByteArray cp949 = "\xB0\xA2.\n\xB3\xAA\n\xB4\xD9\n";  // 각. 나 다
    writeBytes(dir.filePath("c.txt"), cp949);
    const Outcome c = run({"--encoding=cp949", "-o", "-", path("c.txt")});
    EXPECT_EQ(QByteArray::fromStdString(c.out), expectedSave(cp949));
}

TEST_F(Encodings, UsageErrors)
{
    writeBytes(dir.filePath("a.txt"), kWorkedExample);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--encoding=latin1", path("a.txt")},
          std::vector<std::string>{"--encoding", path("a.txt")},
          std::vector<std::string>{"--smart=yes", path("a.txt")}}) {
        const Outcome r = run(args);
        EXPECT_EQ(r.status, cli::kUsage) << args[0];
        EXPECT_EQ(r.out, "");
    }
    const Outcome r = run({"--encoding=latin1", path("a.txt")});
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
              "quillmend-convert: the value of --encoding is auto, cp949 or utf-8, not latin1");
}

TEST_F(Encodings, ArgumentsReachTheOptions)
{
    const auto parsed = cli::parseArgs({"--smart", "--encoding", "utf-8", "--line-end=다」", "f.txt"});
    ASSERT_TRUE(std::holds_alternative<cli::Args>(parsed));
    const cli::Args& a = std::get<cli::Args>(parsed);
    EXPECT_TRUE(a.smart);
    EXPECT_EQ(a.encoding, quill::Encoding::Utf8);
    EXPECT_EQ(a.lineEndUtf8, (quill::CharSet{"다", "」"}));
    EXPECT_EQ(a.options.lineEnd, (quill::CharSet{"\xB4\xD9", "\xA1\xB9"}));
    const cli::Args plain = std::get<cli::Args>(cli::parseArgs({"f.txt"}));
    EXPECT_FALSE(plain.smart);
    EXPECT_EQ(plain.encoding, quill::Encoding::Auto);
}

TEST_F(Encodings, SmartJoinsLinesCutAtAFixedWidth)
{
    // Cut every 20 columns, the blank at each cut kept: words run on across the breaks.
    const QByteArray text = QByteArrayLiteral(
        "마을 사람들은 조용히\n"
        " 문을 닫았다. 그는 \n"
        "다시 길을 떠났다. 밤\n"
        "이 깊었다.\n"
        "눈을 떴다. 아무도 없\n"
        "었다. 바람이 불어 창\n"
        "문이 흔들렸다.\n"
        "아침이 왔다.\n");
    writeBytes(dir.filePath("cut.txt"), text);
    const Outcome rules = run({"-o", "-", path("cut.txt")});
    const Outcome smart = run({"--smart", "-o", "-", path("cut.txt")});
    EXPECT_EQ(smart.status, cli::kAllWritten) << smart.err;
    EXPECT_EQ(smart.out,
              "마을 사람들은 조용히 문을 닫았다. 그는 다시 길을 떠났다. 밤이 깊었다.\r\n\r\n"
              "눈을 떴다. 아무도 없었다. 바람이 불어 창문이 흔들렸다.\r\n\r\n"
              "아침이 왔다.\r\n");
    EXPECT_NE(rules.out, smart.out);
}

}  // namespace
