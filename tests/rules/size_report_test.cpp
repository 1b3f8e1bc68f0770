// The status bar's size report and its number format.
#include "convert/convert.h"

#include <gtest/gtest.h>

namespace {

// Sizes are in bytes.
struct ReportCase {
    std::size_t source;
    std::size_t result;
    std::string expected;  // the text after "[name.txt] : "
};

class SizeReport : public testing::TestWithParam<ReportCase> {};

// The source size picks one unit for both numbers, while the percentage is worked out from the
// byte counts and not from the rounded figures.
TEST_P(SizeReport, ScalesBySourceSizeAlone)
{
    const ReportCase& c = GetParam();
    EXPECT_EQ(quill::sizeReport("name.txt", c.source, c.result), "[name.txt] : " + c.expected);
}

constexpr std::size_t kKb = 1024;
constexpr std::size_t kMb = kKb * 1024;
constexpr std::size_t kGb = kMb * 1024;

// A unit starts one byte above its limit: 1024 is still shown in Byte, 1025 in Kb. The percentage
// is (source - result) / source, so 3000 to 2500 saves 500/3000 or 16.67%, and a larger result
// gives a negative value. 800 to 801 is exactly -0.125% and 800 to 1 exactly 99.875%, which test
// rounding on both sides of zero.
INSTANTIATE_TEST_SUITE_P(
    Units, SizeReport,
    testing::Values(
        ReportCase{3000, 2500, "2.93Kb > 2.44Kb, 16.67% 용량상 절약"},
        ReportCase{1024, 1000, "1024.00Byte > 1000.00Byte, 2.34% 용량상 절약"},
        ReportCase{1025, 1025, "1.00Kb > 1.00Kb, 0.00% 용량상 절약"},
        ReportCase{100, 120, "100.00Byte > 120.00Byte, -20.00% 용량상 절약"},
        ReportCase{6, 2, "6.00Byte > 2.00Byte, 66.67% 용량상 절약"},
        // The result size follows the source's unit even when it is much larger.
        ReportCase{2000, 3000000, "1.95Kb > 2929.69Kb, -149900.00% 용량상 절약"},
        ReportCase{1025, 128, "1.00Kb > 0.13Kb, 87.51% 용량상 절약"},
        ReportCase{kMb, kMb / 2, "1024.00Kb > 512.00Kb, 50.00% 용량상 절약"},
        ReportCase{kMb + 1, kMb / 2, "1.00Mb > 0.50Mb, 50.00% 용량상 절약"},
        ReportCase{kGb + 1, kGb, "1.00Gb > 1.00Gb, 0.00% 용량상 절약"},
        ReportCase{800, 801, "800.00Byte > 801.00Byte, -0.13% 용량상 절약"},
        ReportCase{800, 1, "800.00Byte > 1.00Byte, 99.88% 용량상 절약"}));

// Brackets inside the name are not escaped.
TEST(SizeReport, NameIsTakenAsGiven)
{
    EXPECT_EQ(quill::sizeReport("소설 [1].txt", 6, 2),
              "[소설 [1].txt] : 6.00Byte > 2.00Byte, 66.67% 용량상 절약");
}

// 0.125 is an exact binary half and goes up to 0.13; 1.005 is stored slightly below its decimal
// value and gives 1.00.
TEST(FormatFixed2, RoundsHalvesAwayFromZero)
{
    // Values that only look like halves in decimal are rounded by their binary value.
    const std::vector<std::pair<double, std::string>> cases = {
        {0.0, "0.00"},       {0.125, "0.13"},     {-0.125, "-0.13"},   {0.375, "0.38"},
        {2.5, "2.50"},       {-20.0, "-20.00"},   {1.005, "1.00"},     {2.675, "2.67"},
        {99.995, "100.00"},  {9.995, "9.99"},     {1023.999, "1024.00"}, {0.994, "0.99"},
        {1e9, "1000000000.00"}, {-149900.0, "-149900.00"}, {16.666666666666671, "16.67"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(quill::formatFixed2(value), text) << value;
}

}  // namespace
