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
    // dropped its blanks and a flush word wrap: 80. Never fewer than the rules.
    for (const joinbench::Variant& v : joinbench::allVariants()) {
        if (!v.crlf)
            continue;  // the pane has CR LF either way
        const bool loose = v.style == Style::CutDrop || (v.style != Style::CutKeep && !v.indented());
        const std::string file = joinbench::wrap(cp949, v);
        const std::string utf8 = joinbench::recode(file, "CP949", "UTF-8");
        const int rules = exact(cp949, file, quill::Encoding::Cp949, false, nullptr);
        const int smart = exact(cp949, file, quill::Encoding::Cp949, true, korean);
        EXPECT_GE(smart, loose ? 80 : 85) << v.name();
        EXPECT_GE(smart, rules) << v.name();
        EXPECT_EQ(exact(truth, utf8, quill::Encoding::Utf8, true, korean), smart) << v.name();
    }
}

}  // namespace
