// The version record compiled into the programs and the FileVersion lookup.
#include "resources/version.h"

#include <gtest/gtest.h>

namespace {

const std::string kRecord =
    "FILEVERSION 1.2.3.45\n"
    "TRANSLATION 0x0412 949\n"
    "BLOCK 040904B0\n"
    "FileVersion 9.9.9.9\n"
    "END\n"
    "BLOCK 041203B5\n"
    "FileVersionInfo 8.8\n"
    "FileVersion 1.2.3.45\n"
    "ProductName Quillmend : 퀼멘드\n"
    "InternalName\n"
    "END\n";

TEST(FileVersion, EmbeddedRecord)
{
    const std::string_view record = quill::embeddedVersionRecord();
    EXPECT_EQ(quill::fileVersion(record), "1.2.3.45");

    const std::vector<std::pair<const char*, const char*>> values = {
        {"FileDescription", "통신연재 소설파일 개행을 보기 좋게 정리하자"},
        {"ProductName", "Quillmend : 퀼멘드"},
        {"ProductVersion", "1.0.0.0"},
        {"Comments", "낄낄낄"},
        {"InternalName", ""},
        {"LegalCopyright", ""},
        {"LegalTrademarks", ""},
        {"OriginalFilename", ""},
    };
    for (const auto& [name, value] : values)
        EXPECT_EQ(quill::versionValue(record, "041203B5", name), value) << name;
    EXPECT_FALSE(quill::versionValue(record, "041203B5", "CompanyName").empty());
}

TEST(FileVersion, EmbeddedRecordFixedPartMatchesItsTable)
{
    // Korean (0x0412) and code page 949 (0x03B5) make the table key "041203B5".
    const std::string record(quill::embeddedVersionRecord());
    EXPECT_NE(record.find("FILEVERSION 1.2.3.45\n"), std::string::npos);
    EXPECT_NE(record.find("PRODUCTVERSION 1.2.3.45\n"), std::string::npos);
    EXPECT_NE(record.find("TRANSLATION 0x0412 949\n"), std::string::npos);
    EXPECT_NE(record.find("BLOCK 041203B5\n"), std::string::npos);
}

TEST(FileVersion, ReadsOnlyItsOwnTable)
{
    EXPECT_EQ(quill::fileVersion(kRecord), "1.2.3.45");
    EXPECT_EQ(quill::versionValue(kRecord, "040904B0", "FileVersion"), "9.9.9.9");
    EXPECT_EQ(quill::versionValue(kRecord, "041203B5", "FileVersionInfo"), "8.8");
}

TEST(FileVersion, EmptyWhenSomethingIsMissing)
{
    const std::vector<std::pair<const char*, std::string>> records = {
        {"no record", ""},
        {"only the fixed part", "FILEVERSION 1.2.3.45\nPRODUCTVERSION 1.2.3.45\n"},
        {"another table", "BLOCK 040904B0\nFileVersion 1.2.3.45\nEND\n"},
        {"no such value", "BLOCK 041203B5\nProductVersion 1.0.0.0\nFileVersionX 1\nEND\n"},
        {"value after the table ends", "BLOCK 041203B5\nEND\nFileVersion 1.2.3.45\n"},
        {"key differs in case", "BLOCK 041203b5\nFileVersion 1.2.3.45\nEND\n"},
        {"empty value", "BLOCK 041203B5\nFileVersion\nEND\n"},
    };
    for (const auto& [label, record] : records)
        EXPECT_EQ(quill::fileVersion(record), "") << label;
}

TEST(FileVersion, ValueEndsAtFirstNulAndLineEnd)
{
    using namespace std::string_literals;
    const std::string withNul = "BLOCK 041203B5\nFileVersion 1.2\0.3\nEND\n"s;
    EXPECT_EQ(quill::fileVersion(withNul), "1.2");
    EXPECT_EQ(quill::fileVersion("BLOCK 041203B5\r\nFileVersion 1.2.3.45\r\nEND\r\n"), "1.2.3.45");
    EXPECT_EQ(quill::fileVersion("BLOCK 041203B5\nFileVersion 1.2.3.45"), "1.2.3.45");
}

}  // namespace
