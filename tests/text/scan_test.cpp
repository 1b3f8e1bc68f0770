// The fast engine's scanners: each variant built here against written expectations, with the
// bytes that matter at every position of a sixteen-byte window, and the SSE2 variant against
// the portable one on mixed text.
#include "text/scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using quill::scan::ByteClasses;

struct Variant {
    const char* name;
    std::size_t (*plainRun)(const unsigned char*, const unsigned char*, const ByteClasses&);
    std::size_t (*countBreaks)(std::string_view);
};

std::vector<Variant> variants()
{
    std::vector<Variant> v{{"portable", quill::scan::portable::plainRun,
                            quill::scan::portable::countBreaks}};
#ifdef QUILL_SSE2
    v.push_back({"sse2", quill::scan::sse2::plainRun, quill::scan::sse2::countBreaks});
#endif
    return v;
}

// Plain bytes, among them neighbours of the ones that stop a run or count as a break.
std::string filler(std::size_t n)
{
    static const char kPlain[] = "x\x09\x0C\x0E\x1F!\xB0\xA1\x8A\x8B\x8D\xA0\x00y";
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += kPlain[i % (sizeof kPlain - 1)];
    return s;
}

// Exactly the text's bytes on the heap, so a sanitizer build catches a read past the end.
std::size_t plainRunOf(const Variant& v, const std::string& text, bool spacesInert)
{
    const std::unique_ptr<unsigned char[]> bytes(new unsigned char[text.size()]);
    std::copy(text.begin(), text.end(), bytes.get());
    return v.plainRun(bytes.get(), bytes.get() + text.size(),
                      quill::scan::byteClasses(spacesInert));
}

std::size_t countBreaksOf(const Variant& v, const std::string& text)
{
    const std::unique_ptr<char[]> bytes(new char[text.size()]);
    std::copy(text.begin(), text.end(), bytes.get());
    return v.countBreaks(std::string_view(bytes.get(), text.size()));
}

struct Knot {
    const char* bytes;
    bool stopsInert;  // when single spaces between plain bytes are inert
};

TEST(PlainRun, EndsAtTheFirstByteAStageMayActOn)
{
    const Knot knots[] = {
        {"\r", true}, {"\n", true}, {"\x0b", true}, {"  ", true}, {" \r", true}, {" \n", true},
        {" \x0b", true}, {" x", false},
    };
    for (const Variant& v : variants()) {
        for (std::size_t n = 0; n <= 40; ++n) {
            for (const bool inert : {true, false}) {
                ASSERT_EQ(plainRunOf(v, filler(n), inert), n) << v.name << ", no knot in " << n;
                for (std::size_t at = 0; at < n; ++at) {
                    for (const Knot& k : knots) {
                        std::string text = filler(n);
                        const std::string knot = k.bytes;
                        text.replace(at, std::min(knot.size(), n - at), knot, 0, n - at);
                        // A space that ends the text has no plain byte after it.
                        const bool stops = k.stopsInert || !inert || at + 1 == n;
                        ASSERT_EQ(plainRunOf(v, text, inert), stops ? at : n)
                            << v.name << ", " << testing::PrintToString(text)
                            << (inert ? ", spaces inert" : "");
                    }
                }
            }
        }
    }
}

TEST(CountBreaks, CountsLineBreaksAndMarks)
{
    for (const Variant& v : variants()) {
        for (std::size_t n = 0; n <= 40; ++n) {
            ASSERT_EQ(countBreaksOf(v, filler(n) + "\r"), 0u) << v.name;
            for (std::size_t at = 0; at < n; ++at) {
                std::string text = filler(n);
                text[at] = '\n';
                text[n - 1 - at] = '\x0b';
                ASSERT_EQ(countBreaksOf(v, text), at == n - 1 - at ? 1u : 2u) << v.name << ", " << at;
            }
        }
        // Nothing but breaks, past the 255 rounds that a byte-wise counter can hold.
        for (const std::size_t n : {4079u, 4080u, 4081u, 4096u, 8160u, 8177u, 12300u}) {
            ASSERT_EQ(countBreaksOf(v, std::string(n, '\n')), n) << v.name;
            ASSERT_EQ(countBreaksOf(v, std::string(n, '\x0b')), n) << v.name;
        }
    }
}

#ifdef QUILL_SSE2
TEST(Scanners, SseAndPortableAgreeOnMixedText)
{
    static const char kAlphabet[] = " \r\n\x0b" "ab\xA1\xB0\t";
    std::mt19937_64 rng(17);
    for (int round = 0; round < 3000; ++round) {
        std::string text(rng() % 100, ' ');
        for (char& c : text)
            c = kAlphabet[rng() % (sizeof kAlphabet - 1)];
        const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
        const auto* const end = bytes + text.size();
        for (const bool inert : {true, false}) {
            const ByteClasses cls = quill::scan::byteClasses(inert);
            for (const unsigned char* p = bytes; p <= end; ++p)
                ASSERT_EQ(quill::scan::sse2::plainRun(p, end, cls),
                          quill::scan::portable::plainRun(p, end, cls))
                    << testing::PrintToString(text) << " from " << (p - bytes);
        }
        ASSERT_EQ(quill::scan::sse2::countBreaks(text), quill::scan::portable::countBreaks(text))
            << testing::PrintToString(text);
        const quill::scan::Utf8Bytes sse = quill::scan::sse2::countUtf8Bytes(text);
        const quill::scan::Utf8Bytes portable = quill::scan::portable::countUtf8Bytes(text);
        ASSERT_EQ(sse.continuation, portable.continuation) << testing::PrintToString(text);
        ASSERT_EQ(sse.lead, portable.lead) << testing::PrintToString(text);
        // Both against a byte-by-byte count, on bytes of every kind.
        std::string any(rng() % 70, ' ');
        for (char& c : any)
            c = static_cast<char>(rng() % 256);
        std::size_t continuation = 0;
        std::size_t lead = 0;
        for (const char c : any) {
            continuation += (static_cast<unsigned char>(c) & 0xC0) == 0x80;
            lead += static_cast<unsigned char>(c) >= 0xC0;
        }
        for (const quill::scan::Utf8Bytes counted :
             {quill::scan::sse2::countUtf8Bytes(any), quill::scan::portable::countUtf8Bytes(any)}) {
            ASSERT_EQ(counted.continuation, continuation) << testing::PrintToString(any);
            ASSERT_EQ(counted.lead, lead) << testing::PrintToString(any);
        }
        for (std::size_t from = 0; from <= text.size() + 1; ++from) {
            ASSERT_EQ(quill::scan::sse2::findTwoSpaces(text, from), quill::scan::portable::findTwoSpaces(text, from))
                << testing::PrintToString(text) << " from " << from;
            ASSERT_EQ(quill::scan::sse2::findLineBreak(text, from), quill::scan::portable::findLineBreak(text, from))
                << testing::PrintToString(text) << " from " << from;
        }
    }
}
#endif

}  // namespace
