// The cut-aware mode on small files of each wrap style, with a fixed word list or none.
#include "testkit/joinvariants.h"
#include "convert/textconvert.h"
#include "testkit/cutfile.h"
#include "testkit/wordlist.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

namespace {

using quill::Encoding;

quill::Conversion smart(std::string_view text, const quill::Dictionary* dictionary = nullptr,
                        const quill::Options& options = {}, Encoding encoding = Encoding::Auto)
{
    quill::TextOptions t;
    t.encoding = encoding;
    t.smart = true;
    t.dictionary = dictionary;
    return quill::convertText(text, options, t);
}

std::string story()
{
    std::ifstream in(std::string(QUILLMEND_FIXTURES) + "/dongbaekkot-utf8.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text without its blanks and line breaks: all the mode may change.
std::string content(std::string_view text)
{
    std::string kept;
    for (char c : text)
        if (c != ' ' && c != '\r' && c != '\n')
            kept += c;
    return kept;
}

const std::string kDropped(testsupport::kCutDropped);
const std::string kOpening = "마을 사람들은 조용히 문을 닫았다. 그는 다시 길을 떠났다.\r\n\r\n";
const std::string kFirst = "그는 한참 조용히 살피는 척했다. 그날 밤에 눈을 떴다.";
const std::string kSecond = "조용히, 주위를 놓을 놈들이 아니었다. 우리 마을 아이는 다시 떠났다.";

TEST(SmartJoining, WordsDecideADroppedBlank)
{
    const testkit::WordList words{"조용히", "문을", "살피는", "놓을", "놈들이", "다시", "떠났다"};
    EXPECT_EQ(smart(kDropped, &words).result, kOpening + kFirst + "\r\n\r\n" + kSecond);

    // The same in code page 949, where the dictionary is asked in that encoding.
    const std::string cp949 = joinbench::recode(kDropped, "UTF-8", "CP949");
    const testkit::WordList cpWords{joinbench::recode("조용히", "UTF-8", "CP949"),
                                  joinbench::recode("문을", "UTF-8", "CP949"),
                                  joinbench::recode("살피는", "UTF-8", "CP949"),
                                  joinbench::recode("놓을", "UTF-8", "CP949"),
                                  joinbench::recode("놈들이", "UTF-8", "CP949"),
                                  joinbench::recode("다시", "UTF-8", "CP949"),
                                  joinbench::recode("떠났다", "UTF-8", "CP949")};
    EXPECT_EQ(smart(cp949, &cpWords).result,
              joinbench::recode(kOpening + kFirst + "\r\n\r\n" + kSecond, "UTF-8", "CP949"));
}

// A fragment opening with ㄹ is an ending, whatever the dictionary says of the side before
// it; a word on each side and none for the two together is two words, a known syllable too.
TEST(SmartJoining, SoundsAndWordsOnBothSidesDecideADroppedBlank)
{
    const std::string text = kDropped
                             + "아이들이 산을 내려오\r\n"
                               "려니까 길이 보였다.\r\n"
                               "그는 웃으며 닭을 찍\r\n"
                               "갈겼는데 닭은 울지\r\n"
                               "않았다.\r\n"
                               "아이는 그만 울며 엉\r\n"
                               "하고 울음을 놓았다.\r\n";
    // The words in UTF-8, asked in either encoding.
    struct Words final : quill::Dictionary {
        testkit::WordList list{"조용히", "문을", "살피는", "놓을", "놈들이", "다시", "떠났다",
                             "내려오", "찍", "갈겼는데", "엉", "하고"};
        bool isWord(std::string_view w, Encoding e) const override
        {
            return list.isWord(e == Encoding::Cp949 ? joinbench::recode(w, "CP949", "UTF-8") : std::string(w), e);
        }
    } words;
    for (Encoding e : {Encoding::Utf8, Encoding::Cp949}) {
        const auto in = [e](const std::string& s) {
            return e == Encoding::Utf8 ? s : joinbench::recode(s, "UTF-8", "CP949");
        };
        const std::string result = smart(in(text), &words, {}, e).result;
        EXPECT_NE(result.find(in("산을 내려오려니까 길이")), std::string::npos) << result;
        EXPECT_NE(result.find(in("닭을 찍 갈겼는데 닭은 울지 않았다.")), std::string::npos) << result;
        EXPECT_NE(result.find(in("울며 엉 하고 울음을")), std::string::npos) << result;
    }
}

TEST(SmartJoining, TheFilesOwnWordsStandInForTheDictionary)
{
    // Without word knowledge a short unknown pair reads as one cut word.
    EXPECT_NE(smart(kDropped).result.find("놓을놈들이"), std::string::npos);
    // A line where both stand whole tells them apart.
    const std::string text = kDropped + "놓을 놈들이 웃었다.\r\n";
    const std::string result = smart(text).result;
    EXPECT_NE(result.find("놓을 놈들이 아니었다"), std::string::npos) << result;
    EXPECT_NE(result.find("살피는"), std::string::npos) << result;
}

// A line of dialogue cut after its first word: the piece before the cut starts past the quote,
// where the file's words start, so the word is found whole in the file as it stands elsewhere.
TEST(SmartJoining, TheFirstWordOfDialogueIsFoundAmongTheFilesWords)
{
    std::string text(kDropped);
    const std::string dialogue = "조용히, 주위를 놓을\r\n놈들이 아니었다. 우\r\n리 마을 아이는 다시\r\n떠났다.\r\n";
    text.replace(text.find(dialogue), dialogue.size(), "조용히, 주위를 \"놓을\r\n놈이 아니었다.\"\r\n");
    text += "그 놈이 웃었다.\r\n놓을 것이 없었다.\r\n";
    for (Encoding e : {Encoding::Utf8, Encoding::Cp949}) {
        const auto in = [e](const std::string& s) {
            return e == Encoding::Utf8 ? s : joinbench::recode(s, "UTF-8", "CP949");
        };
        const std::string result = smart(in(text), nullptr, {}, e).result;
        EXPECT_NE(result.find(in("\"놓을 놈이 아니었다.\"")), std::string::npos) << result;
    }
}

TEST(SmartJoining, OptionsKeepTheirMeaning)
{
    const testkit::WordList words{"조용히", "문을", "살피는", "놓을", "놈들이", "다시", "떠났다"};
    quill::Options o;
    o.doubleBreaks = false;
    EXPECT_EQ(smart(kDropped, &words, o).result,
              "마을 사람들은 조용히 문을 닫았다. 그는 다시 길을 떠났다.\r\n" + kFirst + "\r\n" + kSecond);
    o.markJoins = true;
    const std::string dotted = smart(kDropped, &words, o).result;
    EXPECT_EQ(dotted.substr(0, dotted.find("\r\n")), "마을 사람들은 조용히·문을 닫았다. 그는 다·시 길을 떠났다.");
}

TEST(SmartJoining, AFileWithoutAClearWidthKeepsTheRules)
{
    // One paragraph per line: no width, so the result is the rules' own.
    const std::string text = joinbench::recode(story(), "UTF-8", "CP949");
    quill::Options o;
    EXPECT_EQ(smart(text, nullptr, o, Encoding::Cp949).result, quill::convert(text, o).result);
    EXPECT_EQ(quill::estimateWrapStyle(text, Encoding::Cp949).style.kind, quill::WrapKind::None);
}

// A VT is neither a blank nor a line break: the mode keeps it, where the file shows a width
// and where it falls back on the rules, which read it as a paragraph break.
TEST(SmartJoining, KeepsAVerticalTab)
{
    const testkit::WordList words{"조용히", "문을", "살피는", "놓을", "놈들이", "다시", "떠났다"};
    const std::string unwrapped = joinbench::recode(story(), "UTF-8", "CP949");
    struct Case {
        const char* label;
        std::string text;
        Encoding encoding;
        std::string expected;  // empty: the text's bytes but blanks and breaks, compared
    };
    const Case cases[] = {
        {"few lines", "one\x0btwo\r\nthree\r\nfour", Encoding::Cp949, "one\x0btwo three four"},
        {"few lines, UTF-8", "\xEF\xBB\xBFone\x0b\x0btwo\r\nthree\r\n\x0b" "four", Encoding::Utf8,
         "\xEF\xBB\xBFone\x0b\x0btwo three \x0b" "four"},
        {"no clear width", "\x0b" + unwrapped.substr(0, 3000) + "\x0b\r\n\x0b" + unwrapped.substr(3000),
         Encoding::Cp949, ""},
        {"a cut width", "\x0b" + kDropped.substr(0, kDropped.find("닫았다")) + "\x0b" + kDropped.substr(kDropped.find("닫았다")) + "\x0b", Encoding::Utf8, ""},
    };
    for (const Case& c : cases) {
        const std::string rules = quill::convertText(c.text, {}, {.encoding = c.encoding}).result;
        ASSERT_NE(content(rules), content(c.text)) << c.label << ": the rules read a VT as a break";
        const std::string result = smart(c.text, &words, {}, c.encoding).result;
        if (!c.expected.empty()) {
            EXPECT_EQ(result, c.expected) << c.label;
        }
        EXPECT_EQ(content(result), content(c.text)) << c.label;
    }
}

// A person broke the lines of each paragraph where they liked, after a comma or every other
// sentence, and set a blank line between paragraphs, as translators write Markdown: there is no width,
// and blank lines alone part the paragraphs. Where the lines without a blank between end their
// sentences (dialogue, which web novels set together) or there is one paragraph a line, the
// rules keep the file.
TEST(SmartJoining, LinesBrokenByHand)
{
    const std::vector<std::string> truth = joinbench::paragraphs(story());
    std::string byHand;
    std::string dialogue;
    std::string spaced;
    for (const std::string& p : truth) {
        std::string line;
        int sentences = 0;
        for (std::size_t i = 0; i < p.size(); ++i) {
            if (p[i] == ' ' && i > 0 && (p[i - 1] == ',' || (p[i - 1] == '.' && ++sentences % 2 == 0))) {
                byHand += line + "\r\n";
                line.clear();
            } else {
                line += p[i];
            }
        }
        byHand += line + "\r\n\r\n";
        spaced += p + "\r\n\r\n";
        dialogue += p + (p.starts_with('"') ? "\r\n" : "\r\n\r\n");
    }
    std::vector<std::string> cpTruth;
    for (const std::string& p : truth)
        cpTruth.push_back(joinbench::recode(p, "UTF-8", "CP949"));
    const std::string cpByHand = joinbench::recode(byHand, "UTF-8", "CP949");
    EXPECT_TRUE(quill::estimateWrapStyle(byHand, Encoding::Utf8).style.byHand);
    EXPECT_EQ(joinbench::exactParagraphs(truth, smart(byHand).result), 88);
    EXPECT_EQ(joinbench::exactParagraphs(cpTruth, smart(cpByHand, nullptr, {}, Encoding::Cp949).result), 88);
    EXPECT_LT(joinbench::exactParagraphs(truth, quill::convertText(byHand, {}, {.encoding = Encoding::Utf8}).result), 70);

    for (const std::string& text : {dialogue, spaced}) {
        EXPECT_EQ(quill::estimateWrapStyle(text, Encoding::Utf8).style.kind, quill::WrapKind::None);
        EXPECT_EQ(smart(text).result, quill::convertText(text, {}, {.encoding = Encoding::Utf8}).result);
    }
    // Cut anywhere from 30 to 80 characters, a blank line between paragraphs: no width, but a
    // person never breaks inside a word, and the lines that start with a word's end show it.
    wrapgen::Wrap cut;
    cut.kind = wrapgen::Kind::CutDrop;
    cut.unit = wrapgen::Unit::Chars;
    cut.width = 80;
    cut.jitter = 50;
    cut.spacing = wrapgen::Spacing::Blank;
    const std::string ragged = wrapgen::wrapText(truth, cut);
    const quill::WrapEstimate estimate = quill::estimateWrapStyle(ragged, Encoding::Utf8);
    EXPECT_FALSE(estimate.style.byHand);
    const quill::WrapHypothesis* hand = estimate.figures.row(quill::WrapGuess::ByHand);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->reason, quill::WrapReason::CutSigns);
    EXPECT_GT(hand->cutSigns * 100, hand->linesInParagraphs * 10);
}

struct StyleCase {
    joinbench::Style style;
    std::size_t width;
    bool indented;
    quill::WrapKind kind;
    bool keeps;
};

// Every paragraph of the story comes back where the wrap leaves evidence enough; the file's
// encoding and line ends change nothing.
TEST(SmartJoining, EachWrapStyleOfTheStory)
{
    using S = joinbench::Style;
    const StyleCase cases[] = {
        {S::Words, 60, true, quill::WrapKind::Words, true},
        {S::WordsTrailing, 80, true, quill::WrapKind::Words, true},
        {S::CutKeep, 60, true, quill::WrapKind::Cut, true},
        {S::CutKeep, 72, false, quill::WrapKind::Cut, true},
        {S::CutKeep, 80, false, quill::WrapKind::Cut, true},
    };
    const std::vector<std::string> truth = joinbench::paragraphs(story());
    std::vector<std::string> cp949;
    for (const std::string& p : truth)
        cp949.push_back(joinbench::recode(p, "UTF-8", "CP949"));
    for (const StyleCase& c : cases) {
        for (bool crlf : {true, false}) {
            const joinbench::Variant v{c.style, c.width, c.indented ? joinbench::Indent::Two : joinbench::Indent::None, crlf};
            std::string file = joinbench::wrap(cp949, v);
            if (!crlf) {
                std::string pane;
                for (char ch : file)
                    pane += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
                file = pane;
            }
            const quill::WrapStyle style = quill::estimateWrapStyle(file, Encoding::Cp949).style;
            EXPECT_EQ(style.kind, c.kind) << v.name();
            EXPECT_EQ(style.width, c.width) << v.name();
            EXPECT_EQ(style.indents, c.indented) << v.name();
            if (c.kind == quill::WrapKind::Cut) {
                EXPECT_EQ(style.cutKeepsBlanks, c.keeps) << v.name();
            }
            EXPECT_EQ(joinbench::exactParagraphs(cp949, smart(file, nullptr, {}, Encoding::Cp949).result), 88)
                << v.name();
            const std::string utf8 = joinbench::recode(file, "CP949", "UTF-8");
            EXPECT_EQ(joinbench::exactParagraphs(truth, smart(utf8).result), 88) << v.name();
        }
    }
}

// Forums wrap at 35 or 40 characters. A word wrap in characters ends a quarter of its lines at
// the width and most of the rest one or two short, as a cut would; in display columns its
// lengths smear. Lines at the width itself tell the unit, and lines one short at most a cut.
TEST(SmartJoining, WidthsInCharactersAreFoundAndToldFromCuts)
{
    const std::vector<std::string> truth = joinbench::paragraphs(story());
    for (std::size_t width : {35, 40}) {
        for (wrapgen::Kind kind : {wrapgen::Kind::Words, wrapgen::Kind::CutKeep, wrapgen::Kind::CutDrop}) {
            for (wrapgen::Indent indent : {wrapgen::Indent::None, wrapgen::Indent::Two}) {
                wrapgen::Wrap w;
                w.kind = kind;
                w.unit = wrapgen::Unit::Chars;
                w.width = width;
                w.indent = indent;
                const std::string utf8 = wrapgen::wrapText(truth, w);
                for (const auto& [file, encoding] : {std::pair{utf8, Encoding::Utf8},
                                                     std::pair{wrapgen::toCp949(utf8), Encoding::Cp949}}) {
                    const quill::WrapStyle s = quill::estimateWrapStyle(file, encoding).style;
                    const std::string name = w.name() + (encoding == Encoding::Utf8 ? " UTF-8" : " cp949");
                    EXPECT_EQ(s.unit, quill::WidthUnit::Chars) << name;
                    EXPECT_EQ(s.width, width) << name;
                    EXPECT_EQ(s.kind, kind == wrapgen::Kind::Words ? quill::WrapKind::Words : quill::WrapKind::Cut) << name;
                }
            }
        }
    }
}

// Curly quotes and "…" take two code page 949 bytes but one display column. A file wrapped in
// either unit, with such marks on most of its lines, is found in that unit at its width, in both
// encodings, and its two forms give the same paragraphs.
TEST(SmartJoining, CurlyQuotesTellBytesFromColumnsAlikeInBothEncodings)
{
    std::vector<std::string> truth;
    for (std::string p : joinbench::paragraphs(story())) {
        bool open = true;
        for (std::size_t at; (at = p.find('"')) != std::string::npos; open = !open)
            p.replace(at, 1, open ? "\u201C" : "\u201D");
        std::size_t words = 0;
        for (std::size_t at = 0; (at = p.find(' ', at)) != std::string::npos; at += 2)
            if (++words % 4 == 0)
                p.insert(at++, "\u2026");
        truth.push_back(p);
    }
    for (wrapgen::Unit unit : {wrapgen::Unit::Bytes, wrapgen::Unit::Columns}) {
        for (wrapgen::Kind kind : {wrapgen::Kind::Words, wrapgen::Kind::CutKeep, wrapgen::Kind::CutDrop}) {
            for (std::size_t width : {60, 72}) {
                wrapgen::Wrap w;
                w.kind = kind;
                w.unit = unit;
                w.width = width;
                w.indent = wrapgen::Indent::Two;
                const std::string utf8 = wrapgen::wrapText(truth, w);
                int exact[2] = {};
                for (const auto& [file, encoding] :
                     {std::pair{utf8, Encoding::Utf8}, std::pair{wrapgen::toCp949(utf8), Encoding::Cp949}}) {
                    const quill::WrapStyle s = quill::estimateWrapStyle(file, encoding).style;
                    const std::string name = w.name() + (encoding == Encoding::Utf8 ? " UTF-8" : " cp949");
                    EXPECT_EQ(s.unit, unit == wrapgen::Unit::Bytes ? quill::WidthUnit::Bytes : quill::WidthUnit::Columns)
                        << name;
                    EXPECT_EQ(s.width, width) << name;
                    const std::string result = smart(file, nullptr, {}, encoding).result;
                    exact[encoding == Encoding::Cp949] = joinbench::exactParagraphs(
                        truth, encoding == Encoding::Utf8 ? result : wrapgen::toUtf8(result));
                }
                EXPECT_EQ(exact[0], exact[1]) << w.name();
                // Without the dictionary a dropped blank is sometimes misread; nothing else is.
                EXPECT_GE(exact[0], kind == wrapgen::Kind::CutDrop ? 70 : int(truth.size())) << w.name();
            }
        }
    }
}

// A tool that counted some characters differently cut anywhere in a band of widths, keeping
// the blank it fell on or dropping it. Every line in the band is full: a line at its low end
// goes on. Word wraps, with or without a blank at each line end, are no such cut.
TEST(SmartJoining, ACutInABandOfWidths)
{
    const std::vector<std::string> truth = joinbench::paragraphs(story());
    struct Case {
        wrapgen::Kind kind;
        std::size_t width, jitter;
        int atLeast;  // paragraphs exact without a dictionary
    };
    for (const Case& c : {Case{wrapgen::Kind::CutKeep, 80, 3, 88}, Case{wrapgen::Kind::CutDrop, 73, 5, 70}}) {
        wrapgen::Wrap w;
        w.kind = c.kind;
        w.width = c.width;
        w.jitter = c.jitter;
        w.indent = wrapgen::Indent::Two;
        const std::string utf8 = wrapgen::wrapText(truth, w);
        for (const auto& [file, encoding] : {std::pair{utf8, Encoding::Utf8}, std::pair{wrapgen::toCp949(utf8), Encoding::Cp949}}) {
            const quill::WrapStyle s = quill::estimateWrapStyle(file, encoding).style;
            EXPECT_EQ(s.kind, quill::WrapKind::Cut) << w.name();
            EXPECT_EQ(s.cutKeepsBlanks, c.kind == wrapgen::Kind::CutKeep) << w.name();
            EXPECT_LE(s.width, c.width - c.jitter) << w.name();  // one lower where a two-byte character did not fit
            EXPECT_EQ(s.width + s.band, c.width) << w.name();
            const std::string result = smart(file, nullptr, {}, encoding).result;
            EXPECT_GE(joinbench::exactParagraphs(truth, encoding == Encoding::Utf8 ? result : wrapgen::toUtf8(result)), c.atLeast)
                << w.name();
        }
    }
    for (wrapgen::Kind kind : {wrapgen::Kind::Words, wrapgen::Kind::WordsTrailing}) {
        for (std::size_t width : {60, 72, 80}) {
            wrapgen::Wrap w;
            w.kind = kind;
            w.width = width;
            const quill::WrapStyle words = quill::estimateWrapStyle(wrapgen::wrapText(truth, w), Encoding::Utf8).style;
            EXPECT_EQ(words.kind, quill::WrapKind::Words) << w.name();
            EXPECT_EQ(words.band, 0u) << w.name();
        }
    }
}

// A paragraph that starts with one blank, or a full-width one, after a full line looks like
// a blank kept at a cut; files whose cuts dropped their blanks must not read so.
TEST(SmartJoining, OneBlankAndFullWidthIndentsAreNoBlanksAtCuts)
{
    using I = joinbench::Indent;
    std::vector<std::string> cp949;
    for (const std::string& p : joinbench::paragraphs(story()))
        cp949.push_back(joinbench::recode(p, "UTF-8", "CP949"));
    for (std::size_t width : {60, 64, 72}) {
        for (I indent : {I::One, I::Wide, I::Mixed}) {
            for (joinbench::Style style : {joinbench::Style::CutKeep, joinbench::Style::CutDrop}) {
                const joinbench::Variant v{style, width, indent, true};
                const quill::WrapStyle s = quill::estimateWrapStyle(joinbench::wrap(cp949, v), Encoding::Cp949).style;
                EXPECT_EQ(s.kind, quill::WrapKind::Cut) << v.name();
                EXPECT_EQ(s.width, width) << v.name();
                EXPECT_TRUE(s.indents) << v.name();
                EXPECT_EQ(s.wideIndents, indent == I::Wide) << v.name();
                EXPECT_EQ(s.cutKeepsBlanks, style == joinbench::Style::CutKeep) << v.name();
            }
        }
    }
}

// Narration indented by one blank, dialogue by two, and the line that goes on after a
// quotation ("하고 ...") at the left edge, as many serialized novels come.
TEST(SmartJoining, MixedIndentsAndTheLineAfterAQuotation)
{
    const std::vector<std::string> truth = joinbench::paragraphs(story());
    std::vector<std::string> marked;
    bool afterQuote = false;
    for (const std::string& p : truth) {
        const bool quote = p.starts_with("\"");
        marked.push_back(joinbench::recode((quote ? "  " : afterQuote ? "" : " ") + p, "UTF-8", "CP949"));
        afterQuote = quote;
    }
    // A quotation whose last line is full: only the indents tell that "하고" starts anew.
    const joinbench::Variant v{joinbench::Style::Words, 72, joinbench::Indent::None, true};
    std::string quote = "  \"";
    for (std::string last; last.size() < 68 || last.back() != '"';) {
        quote += "\xB3\xAA\xB4\xC2 ";  // "나는 "
        const std::string wrapped = joinbench::wrap({quote + "\xB0\xA1\xC0\xDA.\""}, v);  // "가자.""
        last = wrapped.substr(wrapped.rfind("\r\n", wrapped.size() - 3) + 2);
        last.resize(last.size() - 2);
    }
    quote += "\xB0\xA1\xC0\xDA.\"";
    const std::string said = "\xC7\xCF\xB0\xED \xB6\xB0\xB3\xB5\xB4\xD9.";  // "하고 떠났다."
    marked.push_back(quote);
    marked.push_back(said);
    const std::string file = joinbench::wrap(marked, v);
    const quill::WrapStyle style = quill::estimateWrapStyle(file, Encoding::Cp949).style;
    EXPECT_TRUE(style.indents);
    EXPECT_TRUE(style.mixedIndents);
    std::vector<std::string> cp949;
    for (const std::string& p : truth)
        cp949.push_back(joinbench::recode(p, "UTF-8", "CP949"));
    cp949.push_back(joinbench::normalized(quote));
    cp949.push_back(said);
    EXPECT_EQ(joinbench::exactParagraphs(cp949, smart(file, nullptr, {}, Encoding::Cp949).result), 90);
}

TEST(SmartJoining, Utf8KeepsItsByteOrderMark)
{
    const testkit::WordList words{"조용히", "문을", "살피는", "놓을", "놈들이", "다시", "떠났다"};
    const quill::Conversion c = smart("\xEF\xBB\xBF" + kDropped, &words);
    EXPECT_EQ(c.result, "\xEF\xBB\xBF" + kOpening + kFirst + "\r\n\r\n" + kSecond);
}

// Whatever the bytes, a join may add or drop blanks and line breaks, never anything else.
TEST(SmartJoining, KeepsEveryOtherByteOfRandomWrappedText)
{
    const testkit::WordList words{"\xEA\xB0\x80\xEB\x82\x98", "\xB0\xA1\xB3\xAA"};
    const std::string pieces[] = {" ", "  ", "\xEA\xB0\x80", "\xEB\x82\x98", "\xB0\xA1", "\xB3\xAA",
                                  ".", "\"", "a", "\xFF", "\x80", "\xC2\xB7", "\xF0\xA0\xAE\xB7",
                                  "\xF0\x9F\x98\x80", "\xF0\xA0", "\x0b"};
    std::mt19937 random(949);
    for (int round = 0; round < 200; ++round) {
        const std::size_t width = 8 + random() % 30;
        std::string text;
        for (int line = 0; line < 12 + int(random() % 30); ++line) {
            std::string l;
            const std::size_t target = random() % 4 == 0 ? random() % width : width;
            while (l.size() < target)
                l += pieces[random() % std::size(pieces)];
            text += l + (random() % 10 == 0 ? "\r\n\r\n" : "\r\n");
        }
        for (Encoding e : {Encoding::Cp949, Encoding::Utf8}) {
            const quill::Conversion c = smart(text, &words, {}, e);
            ASSERT_TRUE(c.ok());
            EXPECT_EQ(content(c.result), content(text)) << round;
            // As with the rules, pairs of blanks go: none is left, however the lines met.
            EXPECT_EQ(c.result.find("  "), std::string::npos) << round;
        }
    }
}

// Written into the caller's buffer of the promised room (exactly that room, so a sanitizer
// build catches a write past it), the result is the returned one, in every path the text can
// take: rules or the mode, each encoding, a file with no wrap, every line its own paragraph.
TEST(SmartJoining, WritesIntoTheCallersBufferWhatItReturns)
{
    const testkit::WordList words{"조용히", "문을", "살피는", "놓을", "놈들이", "다시", "떠났다"};
    std::string headings;
    for (int n = 1; n <= 400; ++n)
        headings += "\xC1\xA6" + std::to_string(n) + "\xC0\xE5\r\n";
    std::string shortLines;
    std::mt19937 random(949);
    for (int n = 0; n < 400; ++n) {
        for (int i = 0; i < 4; ++i) {
            shortLines += char(0xB0 + random() % 25);
            shortLines += char(0xA1 + random() % 94);
        }
        shortLines += n % 50 == 49 ? "\r\n\r\n" : "\r\n";
    }
    const std::string texts[] = {kDropped, "\xEF\xBB\xBF" + kDropped, story(), joinbench::recode(story(), "UTF-8", "CP949"),
                                 headings, shortLines, "one\x0btwo\r\nthree", "", "\r\n\r\n"};
    for (const std::string& text : texts) {
        for (unsigned variant = 0; variant < 8; ++variant) {
            quill::Options o;
            o.markJoins = variant & 1;
            o.doubleBreaks = !(variant & 2);
            quill::TextOptions t;
            t.encoding = Encoding::Auto;
            t.smart = variant & 4;
            t.dictionary = &words;
            const quill::Conversion c = quill::convertText(text, o, t);
            std::vector<char> room(quill::textResultCapacity(text, o, t));
            const quill::Written w = quill::convertTextInto(text, o, t, room.data());
            ASSERT_EQ(w.refusal, c.refusal) << variant;
            if (!c.ok())
                continue;
            ASSERT_LE(w.size, room.size()) << variant;
            EXPECT_EQ(std::string_view(room.data(), w.size), c.result) << variant << " " << text.substr(0, 40);
        }
    }
}

// Hanja outside the basic plane take four bytes in UTF-8: a word of them cut in the middle
// is still one word the file uses whole elsewhere.
TEST(SmartJoining, FourByteCharactersAtACut)
{
    const std::string text = kDropped
                             + "𠮷𠮷𠮷𠮷는 아니다.\r\n"
                               "마을의 아이는 𠮷𠮷𠮷\r\n"
                               "𠮷는 웃었다. 😀\r\n";
    const std::string result = smart(text).result;
    EXPECT_NE(result.find("마을의 아이는 𠮷𠮷𠮷𠮷는 웃었다."), std::string::npos) << result;
}

// A code page 949 file and its UTF-8 copy give the same paragraphs: the character classes of
// the two encodings agree, whatever the width, indent or wrap.
TEST(SmartJoining, BothEncodingsGiveTheSameResult)
{
    std::vector<std::string> cp949;
    for (const std::string& p : joinbench::paragraphs(story()))
        cp949.push_back(joinbench::recode(p, "UTF-8", "CP949"));
    std::vector<std::size_t> widths;
    for (std::size_t w = 56; w <= 90; w += 2)
        widths.push_back(w);
    for (const joinbench::Variant& v : joinbench::allVariants(widths)) {
        if (!v.crlf)
            continue;
        const std::string file = joinbench::wrap(cp949, v);
        const std::string utf8 = joinbench::recode(file, "CP949", "UTF-8");
        EXPECT_EQ(joinbench::recode(smart(file, nullptr, {}, Encoding::Cp949).result, "CP949", "UTF-8"),
                  smart(utf8, nullptr, {}, Encoding::Utf8).result)
            << v.name();
    }
}

TEST(SmartJoining, RefusesWhatTheRulesRefuse)
{
    EXPECT_EQ(smart("").refusal, quill::Refusal::Empty);
    EXPECT_EQ(smart("one\r\ntwo").refusal, quill::Refusal::TooFewLines);
}

}  // namespace
