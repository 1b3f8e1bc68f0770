// One splitter for lines, with the rule for where they end: held to a split written plainly.
#include "text/lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using quill::lines::LineEnd;

// Each line's text and where the next begins, by looking at one byte at a time.
struct Plain {
    std::string text;
    std::size_t next;
    bool operator==(const Plain&) const = default;
};

std::vector<Plain> plainSplit(const std::string& s, LineEnd rule)
{
    std::vector<Plain> out;
    std::string line;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool crlf = s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n';
        if (rule == LineEnd::CrLf ? crlf : s[i] == '\n') {
            out.push_back({line, i + (rule == LineEnd::CrLf ? 2 : 1)});
            line.clear();
            i += rule == LineEnd::CrLf ? 1 : 0;
            begin = i + 1;
        } else if (rule == LineEnd::Lf && crlf) {
            // dropped with the LF after it
        } else {
            line += s[i];
        }
    }
    if (begin < s.size()) {
        if (rule == LineEnd::Lf && !line.empty() && s.back() == '\r')
            line.pop_back();
        out.push_back({line, s.size()});
    }
    return out;
}

std::vector<Plain> split(const std::string& s, LineEnd rule)
{
    std::vector<Plain> out;
    for (std::size_t at = 0; at < s.size();) {
        const quill::lines::LineSpan span = quill::lines::lineAt(s, at, rule);
        EXPECT_EQ(span.begin, at);
        out.push_back({s.substr(span.begin, span.end - span.begin), span.next});
        at = span.next;
    }
    return out;
}

TEST(Lines, EachRuleEndsLinesWhereAPlainSplitDoes)
{
    const struct {
        std::string text;
        std::vector<std::string> crlf;
        std::vector<std::string> lf;
    } cases[] = {
        {"a\r\nb", {"a", "b"}, {"a", "b"}},
        {"a\nb\r\n", {"a\nb"}, {"a", "b"}},
        {"a\rb\r", {"a\rb\r"}, {"a\rb"}},
        {"\r\n\r\n", {"", ""}, {"", ""}},
        {"a\r\r\n", {"a\r"}, {"a\r"}},
        {"\n", {"\n"}, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        for (const auto& [rule, expected] : {std::pair{LineEnd::CrLf, c.crlf}, std::pair{LineEnd::Lf, c.lf}}) {
            std::vector<std::string> texts;
            for (const Plain& line : split(c.text, rule))
                texts.push_back(line.text);
            EXPECT_EQ(texts, expected);
        }
    }
}

// Random texts of breaks and bytes, long enough that the scanner for line breaks reads them a
// block at a time and meets a break at every place of a block.
TEST(Lines, RandomTextsSplitAsAPlainSplitDoes)
{
    std::mt19937 random(1310);
    const char pool[] = {'\r', '\n', 'a', ' ', '\xA1', '\xB0'};
    for (int round = 0; round < 4000; ++round) {
        std::string s(random() % (round % 8 == 0 ? 200 : 40), '\0');
        for (char& ch : s)
            ch = pool[random() % std::size(pool)];
        for (LineEnd rule : {LineEnd::CrLf, LineEnd::Lf})
            ASSERT_EQ(split(s, rule), plainSplit(s, rule)) << round << " " << int(rule);
        // The reader the joining walks with cuts at CR LF.
        std::vector<std::string> read;
        for (const quill::lines::Line& line : quill::lines::split(s, quill::Encoding::Cp949))
            read.emplace_back(line.text);
        std::vector<std::string> plain;
        for (const Plain& line : plainSplit(s, LineEnd::CrLf))
            plain.push_back(line.text);
        ASSERT_EQ(read, plain) << round;
    }
}

}  // namespace
