// The reading of a file: where the text's places lie in its result, the chapters cut from the
// one result, and the breaks it records against those the mode tells as it goes.
#include "convert/reading.h"
#include "testkit/cutfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quill::ResultPlace;

struct PlaceCase {
    const char* name;
    std::string body;
    std::string result;
    std::vector<std::size_t> offsets;
    std::string middleDot;
    std::vector<std::pair<std::size_t, std::size_t>> places;  // {before, at}
};

TEST(LocateInResult, PlacesLandPastWhatTheConversionChanged)
{
    const std::vector<PlaceCase> cases = {
        {"blanks halved and lines joined", "ab  cd\r\nef", "ab cd ef", {0, 4, 8}, "\xA1\xA4", {{0, 0}, {2, 3}, {5, 6}}},
        {"an offset on a blank goes to the next character", "ab\r\n  cd", "ab cd", {2, 4}, "\xA1\xA4", {{2, 3}, {2, 3}}},
        // A code page 949 join mark before an opening quote, which starts with the same byte.
        {"join mark before a quote", "\xB0\xA1\r\n\xA1\xB0\xB3\xAA", "\xB0\xA1\xA1\xA4\xA1\xB0\xB3\xAA", {4}, "\xA1\xA4",
         {{2, 4}}},
        {"a quote of the text's own against a join mark", "\xB0\xA1\xA1\xA4\r\n\xB3\xAA",
         "\xB0\xA1\xA1\xA4\xA1\xA4\xB3\xAA", {6}, "\xA1\xA4", {{4, 6}}},
        {"a full-width indent dropped", "\xEA\xB0\x80.\r\n\xE3\x80\x80\xEB\x82\x98", "\xEA\xB0\x80.\r\n\xEB\x82\x98",
         {6}, "\xC2\xB7", {{4, 6}}},
        {"long runs that agree", "abcdefghij klmnop\r\nqrstuvwxyz abc", "abcdefghij klmnop qrstuvwxyz abc",
         {0, 11, 19, 31}, "\xA1\xA4", {{0, 0}, {10, 11}, {17, 18}, {30, 30}}},
        // Runs passed whole up to a blank that ends them, and up to a join's mark whose first
        // byte agrees with the text's next character.
        {"long runs then a join", std::string(40, 'x') + "  \r\n" + std::string(40, 'y'),
         std::string(40, 'x') + " " + std::string(40, 'y'), {44, 84}, "\xA1\xA4", {{40, 41}, {81, 81}}},
        {"long runs then a join mark", std::string(31, 'x') + "\r\n\xA1\xB0" + std::string(40, 'y'),
         std::string(31, 'x') + "\xA1\xA4\xA1\xB0" + std::string(40, 'y'), {33}, "\xA1\xA4", {{31, 33}}},
        // Runs of more than a block: passed up to an offset inside them, a stretch of blanks
        // inside leaving the place before at the ink, and a join mark just past a block.
        {"an offset inside a long run", std::string(200, 'a') + "\r\n" + std::string(100, 'b'),
         std::string(200, 'a') + " " + std::string(100, 'b'), {130, 202}, "\xA1\xA4", {{130, 130}, {200, 201}}},
        {"blanks inside a long run", std::string(100, 'a') + std::string(70, ' ') + std::string(80, 'b'),
         std::string(100, 'a') + std::string(70, ' ') + std::string(80, 'b'), {170, 249}, "\xA1\xA4",
         {{100, 170}, {249, 249}}},
        {"a join mark past a block", std::string(64, 'x') + "\r\n\xA1\xB0" + std::string(70, 'y'),
         std::string(64, 'x') + "\xA1\xA4\xA1\xB0" + std::string(70, 'y'), {66}, "\xA1\xA4", {{64, 66}}},
        {"a byte that disagrees past a block", std::string(70, 'a') + "b" + std::string(20, 'd'),
         std::string(70, 'a') + "c" + std::string(20, 'd'), {60, 80}, "\xA1\xA4", {{60, 60}, {91, 91}}},
        {"past the text's last character", "ab \r\n", "ab", {3}, "\xA1\xA4", {{2, 2}}},
        {"a result that disagrees", "abc", "abx", {0, 2}, "\xA1\xA4", {{0, 0}, {3, 3}}},
    };
    for (const PlaceCase& c : cases) {
        const std::vector<ResultPlace> found = quill::locateInResult(c.body, c.result, c.offsets, c.middleDot);
        std::vector<std::pair<std::size_t, std::size_t>> got;
        for (const ResultPlace& p : found)
            got.emplace_back(p.before, p.at);
        EXPECT_EQ(got, c.places) << c.name;
    }
}

std::string trimmed(std::string_view s)
{
    const std::size_t first = s.find_first_not_of(" \r\n");
    if (first == std::string_view::npos)
        return {};
    return std::string(s.substr(first, s.find_last_not_of(" \r\n") - first + 1));
}

// The rules fold a heading without a line-end mark into the paragraphs around it: the
// chapters cut that paragraph at the heading, and hold the rest of the text once each.
TEST(Reading, ChaptersCutTheOneResultAtTheHeadings)
{
    const std::string text = "머리말의 첫 줄\r\n\r\n1화\r\n\r\n첫 장의\r\n첫 문단이다.\r\n둘째 문단이다.\r\n\r\n"
                             "2화\r\n\r\n둘째 장이다.\r\n";
    quill::TextOptions t;
    t.encoding = quill::Encoding::Utf8;
    quill::ReadingOptions how;
    how.chapters = true;
    for (const bool bom : {false, true}) {
        const std::string source = (bom ? "\xEF\xBB\xBF" : "") + text;
        quill::Reading reading(source, {}, t, how);
        ASSERT_EQ(reading.chapters().chapters.size(), 2u);
        const quill::Conversion& c = reading.convert();
        ASSERT_TRUE(c.ok());
        const std::vector<quill::ChapterText> texts = reading.chapterTexts(c.result);
        ASSERT_EQ(texts.size(), 3u);
        std::vector<std::string> got;
        for (const quill::ChapterText& ch : texts)
            got.push_back(std::string(ch.heading) + "|" + trimmed(std::string_view(c.result).substr(ch.begin, ch.end - ch.begin)));
        EXPECT_EQ(got, (std::vector<std::string>{"|머리말의 첫 줄", "1화|첫 장의 첫 문단이다.\r\n\r\n둘째 문단이다.",
                                                 "2화|둘째 장이다."}))
            << "with a byte-order mark: " << bom << "\n" << c.result;
    }
}

// --explain prints what the reading recorded; the records are the breaks the mode told.
TEST(Reading, RecordsTheBreaksTheModeTells)
{
    quill::TextOptions t;
    t.encoding = quill::Encoding::Utf8;
    quill::Explanation told;
    std::vector<std::string> streamed;
    told.onBreak = [&](const quill::ExplainedBreak& b) {
        streamed.push_back(std::to_string(b.line) + " " + std::string(b.before) + "|" + std::string(b.after) + " "
                           + std::to_string(int(b.decision.join)) + " " + std::to_string(int(b.decision.rule))
                           + (b.words ? " " + std::string(b.words->left) + "/" + std::string(b.words->right) : ""));
    };
    const quill::Conversion streamedResult = quill::convertExplained(testsupport::kCutDropped, {}, t, told);

    t.smart = true;
    quill::ReadingOptions how;
    how.breaks = true;
    quill::Reading reading(testsupport::kCutDropped, {}, t, how);
    EXPECT_EQ(reading.convert().result, streamedResult.result);
    std::vector<std::string> recorded;
    for (const quill::BreakRecord& b : reading.breaks()) {
        const quill::WordRecord* w = b.words == quill::BreakRecord::kNoWords ? nullptr : &reading.words()[b.words];
        recorded.push_back(std::to_string(b.line) + " " + std::string(reading.lineOf(b.before, b.beforeLength)) + "|"
                           + std::string(reading.lineOf(b.after, b.afterLength)) + " "
                           + std::to_string(int(b.decision.join)) + " " + std::to_string(int(b.decision.rule))
                           + (w ? " " + std::string(w->left) + "/" + std::string(w->right) : ""));
    }
    EXPECT_EQ(recorded.size(), 9u);
    EXPECT_EQ(recorded, streamed);
    EXPECT_EQ(reading.style().kind, told.style.kind);
}

}  // namespace
