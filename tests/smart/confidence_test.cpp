// The confidence each rule prints is the share of its decisions that are right: measured here
// on the development half of the joining corpus, every text wrapped every standard way in both
// encodings, and held to the rule table. The held-out half stays out, for reporting.
#include "adapters/hunspell/hunspelldictionary.h"
#include "testkit/rulemeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

using quill::RuleId;

// A rule is held to its measured share once it decides this many breaks: fewer say too little
// about it, and its confidence stays a cautious guess.
constexpr std::size_t kMinDecisions = 40;
// How far a printed confidence may stand from the measured share.
constexpr double kMostOff = 0.05;

const quill::Dictionary* korean()
{
    const quill::HunspellDictionary* d = quill::HunspellDictionary::korean();
    return d && d->load() ? d : nullptr;
}

// Each break's truth follows the paragraphs through the lines of every wrap: a word wrap
// joins with a blank, a cut with nothing where it kept the blank or split a word, with a blank
// where it dropped one.
TEST(RuleConfidence, EachBreakKnowsHowItShouldJoin)
{
    using quill::Join;
    const std::vector<std::string> paragraphs = {"가나 다라", "마바"};
    struct Case {
        wrapgen::Kind kind;
        std::size_t width;
        std::string file;
        std::vector<Join> truth;
    } cases[] = {
        {wrapgen::Kind::Words, 6, "가나\r\n다라\r\n마바\r\n", {Join::Space, Join::Paragraph, Join::Paragraph}},
        {wrapgen::Kind::CutDrop, 6, "가나\r\n다라\r\n마바\r\n", {Join::Space, Join::Paragraph, Join::Paragraph}},
        {wrapgen::Kind::CutKeep, 6, "가나 \r\n다라\r\n마바\r\n", {Join::Glue, Join::Paragraph, Join::Paragraph}},
        {wrapgen::Kind::CutDrop, 6, "가나 다\r\n라\r\n마\r\n바\r\n",
         {Join::Glue, Join::Paragraph, Join::Glue, Join::Paragraph}},
        {wrapgen::Kind::CutDrop, 6, "가나\r\n\r\n다라\r\n마바\r\n", {Join::Space, Join::Paragraph, Join::Paragraph}},
    };
    for (const Case& c : cases) {
        wrapgen::Wrap w;
        w.kind = c.kind;
        w.width = c.width;
        EXPECT_EQ(corpus::truthOfBreaks(paragraphs, c.file, w), c.truth) << c.file;
    }
    // Lines that are not the paragraphs' line up with nothing.
    wrapgen::Wrap w;
    EXPECT_TRUE(corpus::truthOfBreaks(paragraphs, "가나\r\n다\r\n", w).empty());
    EXPECT_TRUE(corpus::truthOfBreaks(paragraphs, "가나 다라\r\n마바\r\n사\r\n", w).empty());
}

TEST(RuleConfidence, PrintedConfidencesAreTheMeasuredShares)
{
    const quill::Dictionary* dictionary = korean();
    if (!dictionary)
        GTEST_SKIP() << "the confidences are measured with the Korean Hunspell dictionary (hunspell-ko), not installed";
    const corpus::RuleTally tally = corpus::measureRules(corpus::load(QUILLMEND_CORPUS), corpus::Half::Development,
                                                         corpus::standardWraps(), dictionary);
    ASSERT_GT(tally.runs, 100u);
    EXPECT_LE(tally.misaligned * 20, tally.runs) << "runs whose breaks did not line up with their text's lines";
    std::string table = "rule | decisions | measured | printed\n";
    std::size_t held = 0;
    for (std::size_t i = 0; i < std::size_t(RuleId::Count); ++i) {
        const RuleId id = RuleId(i);
        const quill::RuleInfo& rule = quill::ruleInfo(id);
        const std::size_t n = tally.decisions(id);
        char row[160];
        std::snprintf(row, sizeof row, "%s | %zu | %.3f | %.2f\n", std::string(rule.name).c_str(), n,
                      tally.shareRight(id), rule.confidence);
        table += row;
        if (n < kMinDecisions || id == RuleId::WordLevel)
            continue;  // word-level hands the break on; its own confidence is never printed
        ++held;
        EXPECT_LE(std::abs(tally.shareRight(id) - rule.confidence), kMostOff) << rule.name;
    }
    EXPECT_GE(held, 10u);
    std::printf("%s", table.c_str());
}

}  // namespace
