// Paragraphs given back by the smart mode on the sample story wrapped the ways real files
// are, with the system's Korean dictionary.
#include "testkit/joinvariants.h"
#include "adapters/hunspell/hunspelldictionary.h"
#include "convert/textconvert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

namespace {

using joinbench::Style;

int exact(const std::vector<std::string>& truth, const std::string& file, quill::Encoding e,
          bool smart, const quill::Dictionary* dictionary)
{
    quill::TextOptions t;
    t.encoding = e;
    t.smart = smart;
    t.dictionary = dictionary;
    return joinbench::exactParagraphs(truth, quill::convertText(file, quill::Options{}, t).result);
}

TEST(Joining, SmartBeatsTheRulesOnEveryWrapOfTheStory)
{
    const quill::HunspellDictionary* korean = quill::HunspellDictionary::korean();
    if (!korean || !korean->load())
        GTEST_SKIP() << "the Korean Hunspell dictionary (hunspell-ko) is not installed";

    std::ifstream in(std::string(QUILLMEND_FIXTURES) + "/dongbaekkot-utf8.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::vector<std::string> truth = joinbench::paragraphs(s.str());
    std::vector<std::string> cp949;
    for (const std::string& p : truth)
        cp949.push_back(joinbench::recode(p, "UTF-8", "CP949"));

    // Every cut that keeps every byte and every indented word wrap: 85 of 88; a cut that
    // dropped its blanks: 80. A flush word wrap keeps the rules' break after a full line that
    // ends a sentence, and the story has long paragraphs: 75. Never fewer than the rules.
    for (const joinbench::Variant& v : joinbench::allVariants()) {
        if (!v.crlf)
            continue;  // the pane has CR LF either way
        const bool flushWords = v.style != Style::CutKeep && v.style != Style::CutDrop && !v.indented();
        const std::string file = joinbench::wrap(cp949, v);
        const std::string utf8 = joinbench::recode(file, "CP949", "UTF-8");
        const int rules = exact(cp949, file, quill::Encoding::Cp949, false, nullptr);
        const int smart = exact(cp949, file, quill::Encoding::Cp949, true, korean);
        EXPECT_GE(smart, flushWords ? 75 : v.style == Style::CutDrop ? 80 : 85) << v.name();
        EXPECT_GE(smart, rules) << v.name();
        EXPECT_EQ(exact(truth, utf8, quill::Encoding::Utf8, true, korean), smart) << v.name();
    }
}

// A flush word wrap shows a paragraph's end only by a short line. Where the last line of a
// paragraph is full, the mode cannot see the end, and at 58, 64, 68 and 90 bytes joining at
// every full line that ends a sentence lost paragraphs the rules kept. At every width and in
// other orders of the paragraphs (other line ends), with and without a blank at line ends,
// the mode gives back as many as the rules at least.
TEST(Joining, FlushWordWrapsNeverLoseToTheRules)
{
    const quill::HunspellDictionary* korean = quill::HunspellDictionary::korean();
    const quill::Dictionary* dictionary = korean && korean->load() ? korean : nullptr;
    std::ifstream in(std::string(QUILLMEND_FIXTURES) + "/dongbaekkot-utf8.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::vector<std::string> truth = joinbench::paragraphs(s.str());
    for (unsigned seed : {0u, 1u, 2u, 3u}) {
        if (seed > 0) {
            std::mt19937 random(seed);
            std::shuffle(truth.begin(), truth.end(), random);
        }
        std::vector<std::string> cp949;
        for (const std::string& p : truth)
            cp949.push_back(joinbench::recode(p, "UTF-8", "CP949"));
        for (std::size_t width = 56; width <= 90; width += 2) {
            for (Style style : {Style::Words, Style::WordsTrailing}) {
                const joinbench::Variant v{style, width, joinbench::Indent::None, true};
                const std::string file = joinbench::wrap(cp949, v);
                const int rules = exact(cp949, file, quill::Encoding::Cp949, false, nullptr);
                EXPECT_GE(exact(cp949, file, quill::Encoding::Cp949, true, dictionary), rules)
                    << v.name() << ", order " << seed;
            }
        }
    }
}

}  // namespace
