/*
 * Runs one short text through all passes together, once with the default options and once with
 * marked joins and single breaks, and compares the complete output.
 */
#include "convert/convert.h"

#include <gtest/gtest.h>

namespace {

TEST(WorkedExample, DefaultOptions)
{
    const std::string source =
        "Rain fell\r\n\r\nall night. \r\nMorning came\r\n(slowly)\r\nand the\r\n\r\n\r\nbirds sang\r\n";
    const quill::Conversion c = quill::convert(source, quill::Options{});
    ASSERT_TRUE(c.ok());
    // The CR LF that closes the last line is joined like any other and leaves the final space.
    EXPECT_EQ(c.result,
              "Rain fell all night.\r\n\r\nMorning came\r\n\r\n(slowly)\r\n\r\nand the\r\n\r\nbirds sang ");
}

TEST(WorkedExample, MarkedJoinsSingleBreaks)
{
    const std::string source =
        "Rain fell\r\n\r\nall night. \r\nMorning came\r\n(slowly)\r\nand the\r\n\r\n\r\nbirds sang\r\n";
    quill::Options o;
    o.markJoins = true;
    o.doubleBreaks = false;
    EXPECT_EQ(quill::convert(source, o).result,
              "Rain fell\xA1\xA4" "all night.\r\nMorning came\r\n(slowly)\r\nand the\r\nbirds sang\xA1\xA4");
}

}  // namespace
