// Paragraphs given back by the smart mode on the sample story wrapped the ways real files
// are, with the system's Korean dictionary.
#include "bench/joinvariants.h"
#include "convert/hunspelldictionary.h"
#include "convert/smart.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using joinbench::Style;

struct Floor {
    Style style;
    std::size_t width;
    bool indented;
    int atLeast;
};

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

    const Floor floors[] = {
        {Style::Words, 60, false, 80},         {Style::Words, 80, true, 86},
        {Style::WordsTrailing, 72, false, 80}, {Style::CutKeep, 60, true, 85},
        {Style::CutKeep, 80, false, 85},       {Style::CutDrop, 80, true, 80},
        {Style::CutDrop, 72, false, 76},       {Style::CutDrop, 60, true, 80},
    };
    for (const Floor& f : floors) {
        const joinbench::Variant v{f.style, f.width, f.indented ? joinbench::Indent::Two : joinbench::Indent::None, true};
        const std::string file = joinbench::wrap(cp949, v);
        const std::string utf8 = joinbench::recode(file, "CP949", "UTF-8");
        const int rules = exact(cp949, file, quill::Encoding::Cp949, false, nullptr);
        const int smart = exact(cp949, file, quill::Encoding::Cp949, true, korean);
        EXPECT_GE(smart, f.atLeast) << v.name();
        EXPECT_GE(smart, rules) << v.name();
        EXPECT_EQ(exact(truth, utf8, quill::Encoding::Utf8, true, korean), smart) << v.name();
    }
}

}  // namespace
