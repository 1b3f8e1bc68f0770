// The wrap generator, and floors on the joining corpus: the paragraphs the rules and the
// smart mode give back on real texts wrapped every way real files come, by half.
#include "adapters/hunspell/hunspelldictionary.h"
#include "smart/wrapstyle.h"
#include "testkit/corpus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

namespace {

using wrapgen::Kind;
using wrapgen::Spacing;
using wrapgen::Wrap;

std::vector<std::string> lines(std::string_view file)
{
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < file.size()) {
        const std::size_t end = std::min(file.find('\n', pos), file.size());
        std::string line(file.substr(pos, end - pos));
        if (line.ends_with('\r'))
            line.pop_back();
        out.push_back(line);
        pos = end + 1;
    }
    return out;
}

std::string withoutBlanks(std::string s)
{
    std::erase_if(s, [](char c) { return c == ' ' || c == '\r' || c == '\n'; });
    for (std::size_t at; (at = s.find("\xE3\x80\x80")) != std::string::npos;)
        s.erase(at, 3);
    return s;
}

std::vector<std::string> storyOpening()
{
    std::ifstream in(std::string(QUILLMEND_FIXTURES) + "/dongbaekkot-utf8.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::vector<std::string> p = wrapgen::paragraphs(s.str());
    p.resize(12);
    return p;
}

// Each wrap keeps every word, fills its lines within the width (a character that does not fit
// whole goes to the next line), parts paragraphs as its spacing says, and is reproducible.
TEST(WrapGenerator, EveryStandardWrapKeepsTheTextWithinItsWidth)
{
    const std::vector<std::string> paragraphs = storyOpening();
    std::string all;
    for (const std::string& p : paragraphs)
        all += p;
    for (const Wrap& w : corpus::standardWraps()) {
        const std::string file = wrapgen::wrapText(paragraphs, w);
        EXPECT_EQ(file, wrapgen::wrapText(paragraphs, w)) << w.name();
        EXPECT_EQ(file.find("\r\n") != std::string::npos, w.crlf) << w.name();
        EXPECT_EQ(withoutBlanks(file), withoutBlanks(all)) << w.name();

        const std::vector<std::string> ls = lines(file);
        const auto blankLines = static_cast<std::size_t>(std::count(ls.begin(), ls.end(), ""));
        const std::size_t breaks = paragraphs.size() - 1;
        EXPECT_EQ(blankLines, w.spacing == Spacing::None    ? 0
                              : w.spacing == Spacing::Blank ? breaks
                                                            : ls.size() - blankLines + breaks)
            << w.name();

        std::mt19937 random(w.seed);
        for (const std::string& p : paragraphs) {
            std::vector<std::size_t> limits;
            const auto limit = [&] {
                limits.push_back(w.width - (w.jitter ? random() % (w.jitter + 1) : 0));
                return limits.back();
            };
            const std::vector<std::string> pl = wrapgen::wrapParagraph(p, w, limit);
            ASSERT_EQ(pl.size(), limits.size()) << w.name();
            for (std::size_t i = 0; i < pl.size(); ++i) {
                const std::size_t width = wrapgen::unitWidth(pl[i], w.unit);
                EXPECT_LE(width, limits[i] + (w.kind == Kind::WordsTrailing)) << w.name() << ": " << pl[i];
                // A cut line is full but for a character of two units that did not fit and,
                // dropped, the blank the cut fell on.
                if (i + 1 < pl.size() && (w.kind == Kind::CutKeep || w.kind == Kind::CutDrop)) {
                    EXPECT_GE(width + (w.kind == Kind::CutDrop ? 2 : 1), limits[i]) << w.name() << ": " << pl[i];
                }
            }
        }
    }
}

// Word wraps and cuts that keep their blanks give the paragraphs back by joining their lines.
TEST(WrapGenerator, LinesJoinBackIntoTheParagraphs)
{
    const std::vector<std::string> paragraphs = storyOpening();
    for (Kind kind : {Kind::Words, Kind::WordsTrailing, Kind::CutKeep}) {
        for (wrapgen::Unit unit : {wrapgen::Unit::Bytes, wrapgen::Unit::Columns, wrapgen::Unit::Chars}) {
            Wrap w;
            w.kind = kind;
            w.unit = unit;
            w.width = unit == wrapgen::Unit::Chars ? 35 : 64;
            w.jitter = 5;
            w.spacing = Spacing::Blank;
            std::vector<std::string> got;
            std::string current;
            for (const std::string& line : lines(wrapgen::wrapText(paragraphs, w))) {
                if (line.empty()) {
                    got.push_back(wrapgen::normalized(current));
                    current.clear();
                } else {
                    current += (kind == Kind::CutKeep || current.empty() ? "" : " ") + line;
                }
            }
            got.push_back(wrapgen::normalized(current));
            EXPECT_EQ(got, paragraphs) << w.name();
        }
    }
}

TEST(WrapGenerator, DisplayColumnsCountHangulTwiceAndPunctuationOnce)
{
    using wrapgen::Unit;
    const struct {
        const char* text;
        std::size_t bytes, columns, chars;
    } cases[] = {
        {"\xEA\xB0\x80\xEB\x82\x98", 4, 4, 2},          // 가나
        {"\xE2\x80\x9C\xE2\x80\xA6\xE2\x80\x9D", 6, 3, 3},  // “…”
        {"\xE2\x80\x95" "a", 3, 2, 2},                  // ―a
        {"\xE3\x80\x80", 2, 2, 1},                       // full-width blank
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wrapgen::unitWidth(c.text, Unit::Bytes), c.bytes) << c.text;
        EXPECT_EQ(wrapgen::unitWidth(c.text, Unit::Columns), c.columns) << c.text;
        EXPECT_EQ(wrapgen::unitWidth(c.text, Unit::Chars), c.chars) << c.text;
        EXPECT_EQ(wrapgen::unitWidth(c.text, Unit::Bytes), wrapgen::toCp949(c.text).size()) << c.text;
    }
}

TEST(JoiningCorpus, OnlyBlanksAndLineBreaksMayDiffer)
{
    const struct {
        const char* a;
        const char* b;
        bool cp949;
        bool same;
    } cases[] = {
        {"\xEA\xB0\x80 \xEB\x82\x98\r\n", "\xEA\xB0\x80\xEB\x82\x98", false, true},  // 가 나 / 가나
        {"\xE3\x80\x80\xEA\xB0\x80", "\xEA\xB0\x80", false, true},                   // full-width indent
        {"\xEA\xB0\x80\xEB\x82\x98", "\xEA\xB0\x80\xEB\x8B\xA4", false, false},    // 가나 / 가다
        {"\xB0\xA1\xA1\xA1", "\xB0\xA1", true, true},    // 가 and a full-width blank, code page 949
        // 가 and a middle dot hold A1 A1 across two characters, which is no full-width blank.
        {"\xB0\xA1\xA1\xA4", "\xB0\xA4", true, false},
        {"a\r\nb", "a b", true, true},
        {"a.b", "ab", true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(corpus::onlyBlanksDiffer(c.a, c.b, c.cp949), c.same) << c.a << " / " << c.b;
}

// A file and its code page 949 copy are the same text: the smart mode reads both alike, on
// every text that has a code page 949 form, as found and wrapped every standard way.
TEST(JoiningCorpus, BothEncodingsGiveTheSameParagraphsOnEveryRun)
{
    const quill::HunspellDictionary* korean = quill::HunspellDictionary::korean();
    const quill::Dictionary* dictionary = korean && korean->load() ? korean : nullptr;
    std::vector<std::optional<Wrap>> wraps = {std::nullopt};
    for (const Wrap& w : corpus::standardWraps())
        wraps.push_back(w);
    int runs = 0;
    for (const corpus::Text& t : corpus::load(QUILLMEND_CORPUS)) {
        if (!t.cp949)
            continue;
        for (const std::optional<Wrap>& w : wraps) {
            if (!w && t.found.empty())
                continue;
            ++runs;
            const std::string utf8 = corpus::smartResult(t, w, dictionary, quill::Encoding::Utf8);
            EXPECT_EQ(utf8, corpus::smartResult(t, w, dictionary, quill::Encoding::Cp949))
                << t.name << " " << (w ? w->name() : "as found");
        }
    }
    EXPECT_GT(runs, 100);
}

// Short paragraphs cut wide leave few lines near the width, most of them paragraphs' last
// lines; the lines at the cut's edge still stand out, and the mode takes the file for the cut
// it is, where it once kept the rules.
TEST(JoiningCorpus, ShortParagraphsCutWide)
{
    const std::vector<corpus::Text> texts = corpus::load(QUILLMEND_CORPUS);
    const auto dialogue = std::find_if(texts.begin(), texts.end(), [](const corpus::Text& t) { return t.name == "renpy-tutorial"; });
    ASSERT_NE(dialogue, texts.end());
    for (Kind kind : {Kind::CutKeep, Kind::CutDrop}) {
        for (std::size_t width : {130, 140}) {
            Wrap w;
            w.kind = kind;
            w.width = width;
            const std::string file = wrapgen::wrapText(dialogue->truth, w);
            EXPECT_EQ(quill::estimateWrapStyle(file, quill::Encoding::Utf8).style.kind, quill::WrapKind::Cut) << w.name();
            const corpus::Run r = corpus::measure(*dialogue, w, nullptr);
            EXPECT_GE(r.utf8.smart, r.paragraphs - 2) << w.name();
            EXPECT_GT(r.utf8.smart, r.utf8.rules) << w.name();
            EXPECT_EQ(r.cp949.smart, r.utf8.smart) << w.name();
        }
    }
}

// Today's figures on the sampled runs, a little below so that the test holds; raise them as
// the smart mode improves (the held-out half is never tuned on).
struct Floor {
    corpus::Half half;
    double rules;       // share of paragraphs given back exactly, both encodings
    double smart;
    int smartBelowRules;  // runs at most
};

const Floor kFloors[] = {
    {corpus::Half::Development, 0.44, 0.955, 0},
    {corpus::Half::HeldOut, 0.59, 0.95, 0},
};

TEST(JoiningCorpus, FloorsByHalfAndNothingButBlanksChange)
{
    const quill::HunspellDictionary* korean = quill::HunspellDictionary::korean();
    const bool withDictionary = korean && korean->load();
    const std::vector<corpus::Text> texts = corpus::load(QUILLMEND_CORPUS);
    ASSERT_GE(texts.size(), 6u);
    // Every file as found and a fixed sample of the wraps keep the test quick.
    const std::vector<corpus::Run> runs = corpus::measureAll(
        texts, corpus::sample(corpus::standardWraps(), 12, 18), withDictionary ? korean : nullptr);
    for (const corpus::Run& r : runs)
        EXPECT_TRUE(r.cp949.lawHolds && r.utf8.lawHolds) << r.text << " " << r.wrap;
    if (!withDictionary)
        GTEST_SKIP() << "the floors hold with the Korean Hunspell dictionary (hunspell-ko), not installed";
    std::ostringstream table;
    corpus::printTable(table, runs);
    // On the files as they were found the smart mode already does no worse than the rules.
    for (const corpus::Run& r : runs) {
        if (r.wrap == "as found") {
            EXPECT_GE(r.cp949.smart, r.cp949.rules) << r.text;
            EXPECT_GE(r.utf8.smart, r.utf8.rules) << r.text;
        }
    }
    for (const Floor& f : kFloors) {
        const corpus::Totals t = corpus::total(corpus::ofHalf(runs, f.half));
        const char* half = corpus::halfName(f.half);
        ASSERT_GT(t.paragraphs, 0) << half;
        EXPECT_GE(double(t.rulesCp949 + t.rulesUtf8) / t.paragraphs, f.rules) << half << "\n" << table.str();
        EXPECT_GE(double(t.smartCp949 + t.smartUtf8) / t.paragraphs, f.smart) << half << "\n" << table.str();
        EXPECT_LE(t.smartBelowRules, f.smartBelowRules) << half << "\n" << table.str();
    }
}

}  // namespace
