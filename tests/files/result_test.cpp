// The result a conversion leaves: in every mode and encoding the engine writes into the array
// the result keeps, so a novel is never held twice. Every allocation through operator new is
// watched (the array itself comes from malloc): none may be of the text's size.
#include "testkit/wordlist.h"
#include "files/result.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

namespace {
std::atomic<std::size_t> largest{0};
}  // namespace

void* operator new(std::size_t size)
{
    for (std::size_t seen = largest.load(); size > seen && !largest.compare_exchange_weak(seen, size);) {}
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

using quill::Encoding;

// Random words, Hangul syllables in code page 949 or Latin letters, wrapped at 80 bytes with a
// blank line between paragraphs of twenty lines: a text the mode joins line by line.
std::string wrapped(std::size_t bytes, bool hangul)
{
    std::mt19937 random(949);
    std::string text = hangul ? "" : "\xEF\xBB\xBF";
    std::string line;
    for (int lines = 0; text.size() < bytes;) {
        std::string word;
        for (int i = 2 + int(random() % 5); i > 0; --i) {
            if (hangul) {
                word += char(0xB0 + random() % 25);
                word += char(0xA1 + random() % 94);
            } else {
                word += char('a' + random() % 26);
            }
        }
        if (line.size() + 1 + word.size() > 80) {
            text += line + (++lines % 20 == 0 ? "\r\n\r\n" : "\r\n");
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return text + line;
}

TEST(ConvertTextResult, TheTextIsNeverHeldTwice)
{
    const testkit::WordList words{"\xB0\xA1\xB3\xAA"};
    for (bool hangul : {true, false}) {
        const std::string text = wrapped(8 << 20, hangul);
        for (bool smart : {false, true}) {
            quill::TextOptions t;
            t.encoding = hangul ? Encoding::Cp949 : Encoding::Utf8;
            t.smart = smart;
            t.dictionary = &words;
            const quill::Conversion expected = quill::convertText(text, {}, t);
            largest = 0;
            const files::Result result = files::convertTextResult(text, {}, t);
            // The wrap estimate's table of a sample's lines is the largest allowed.
            EXPECT_LT(largest.load(), text.size() / 2) << hangul << smart;
            ASSERT_TRUE(result.ok());
            EXPECT_EQ(result.text.toStdString(), expected.result + "\r\n") << hangul << smart;
        }
    }
}

}  // namespace
