// What the cut-aware mode may cost: its tables stay within their bounds whatever the file's
// size, and the dictionary is asked a bounded number of times, never about pieces longer
// than a word. Counted through the tables and a counting dictionary, never by a clock.
#include "smart/filewords.h"
#include "text/lines.h"
#include "convert/textconvert.h"
#include "smart/tuning.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using quill::Encoding;

// Random Hangul syllables in code page 949: no word repeats, so every cut is a question.
std::string syllables(std::mt19937& random, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += char(0xB0 + random() % 25);
        s += char(0xA1 + random() % 94);
    }
    return s;
}

// Lines of four syllables and no blank, or words cut at 40 bytes with the blank dropped.
std::string shaped(bool shortLines, std::size_t bytes)
{
    std::mt19937 random(7);
    std::string text;
    if (shortLines) {
        while (text.size() < bytes)
            text += syllables(random, 4) + "\r\n";
        return text;
    }
    std::string stream;
    while (stream.size() < bytes)
        stream += syllables(random, 2 + int(random() % 4)) + " ";
    for (std::size_t pos = 0; pos < stream.size();) {
        std::size_t end = pos;
        while (end < stream.size()) {
            const std::size_t step = static_cast<unsigned char>(stream[end]) >= 0x81 ? 2 : 1;
            if (end + step - pos > 40)
                break;
            end += step;
        }
        // A cut next to a blank drops it.
        text += stream.substr(pos, end - pos - (stream[end - 1] == ' ')) + "\r\n";
        pos = end + (end < stream.size() && stream[end] == ' ');
    }
    return text;
}

struct CountingDictionary final : quill::Dictionary {
    bool answer;
    mutable std::size_t asked = 0;
    mutable std::size_t longest = 0;
    explicit CountingDictionary(bool a) : answer(a) {}
    bool isWord(std::string_view word, Encoding) const override
    {
        ++asked;
        longest = std::max(longest, word.size());
        return answer;
    }
};

std::size_t breaks(std::string_view text)
{
    std::size_t n = 0;
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string_view::npos; at += 2)
        ++n;
    return n;
}

quill::Conversion smart(const std::string& text, const quill::Dictionary& dictionary)
{
    quill::TextOptions t;
    t.encoding = Encoding::Cp949;
    t.smart = true;
    t.dictionary = &dictionary;
    return quill::convertText(text, {}, t);
}

TEST(SmartCost, TheFilesWordTablesDoNotGrowWithTheFile)
{
    const quill::Tuning tuning;
    for (bool shortLines : {true, false}) {
        std::size_t first = 0;
        for (std::size_t mb : {2, 8}) {
            const std::string text = shaped(shortLines, mb << 20);
            quill::FileWords words;
            words.build(text, Encoding::Cp949, tuning.vocabularyBytes, tuning.pairBytes,
                        [](std::string_view line) { return line.size() >= 39; });
            if (first == 0)
                first = words.memoryBytes();
            EXPECT_EQ(words.memoryBytes(), first) << mb;
            EXPECT_LE(words.memoryBytes(), 40 * tuning.vocabularyBytes);
        }
    }
}

TEST(SmartCost, TheDictionaryIsAskedBoundedTimes)
{
    const quill::Tuning tuning;
    for (bool shortLines : {true, false}) {
        const std::string text = shaped(shortLines, 2 << 20);
        ASSERT_EQ(quill::estimateWrapStyle(text, Encoding::Cp949).style.kind, quill::WrapKind::Cut) << shortLines;
        // A dictionary that knows none of the file's pieces is given up after the trial.
        const CountingDictionary none(false);
        ASSERT_TRUE(smart(text, none).ok());
        EXPECT_GT(none.asked, 0u) << shortLines;
        EXPECT_LE(none.asked, tuning.trialQuestions) << shortLines;
        // One that knows them all is asked within the file's allowance, at most three
        // questions a break, and never about a piece longer than a word.
        const CountingDictionary all(true);
        ASSERT_TRUE(smart(text, all).ok());
        EXPECT_LE(all.asked, tuning.dictionaryQuestions + text.size() / tuning.bytesPerQuestion) << shortLines;
        EXPECT_LE(all.asked, 3 * breaks(text)) << shortLines;
        EXPECT_LE(all.longest, tuning.longestWordBytes);
    }
    // A line without blanks is one long piece: the dictionary hears nothing of it.
    std::mt19937 random(3);
    std::string unspaced;
    for (int i = 0; i < 400; ++i)
        unspaced += syllables(random, 40) + "\r\n";
    const CountingDictionary all(true);
    ASSERT_TRUE(smart(unspaced, all).ok());
    EXPECT_EQ(all.asked, 0u);
}

}  // namespace
