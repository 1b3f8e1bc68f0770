#include "structure/headings.h"

#include "text/charclass.h"

#include <array>
#include <cstdint>
#include <utility>

namespace quill {
namespace {

// What a heading and a rule line are, by definition rather than by tuning: no file's figures
// move them, so they stay here as names (structure/ reads no Tuning).
// A chapter's number has at most this many digits.
constexpr std::size_t kMaxDigits = 6;
// A rule line, an underline or a separator, is at least this many = or -, as in Markdown.
constexpr std::size_t kRuleMinChars = 3;

// A character or word in both encodings, so a code page 949 line is read without decoding.
struct Word {
    std::string_view utf8;
    std::string_view cp949;
    std::string_view in(Encoding encoding) const { return encoding == Encoding::Utf8 ? utf8 : cp949; }
};

constexpr Word kJe{"제", "\xC1\xA6"};
constexpr Word kHwa{"화", "\xC8\xAD"};
constexpr Word kJang{"장", "\xC0\xE5"};
constexpr Word kBu{"부", "\xBA\xCE"};

// Headings by name; a longer name comes before any name it starts with.
constexpr std::array<Word, 9> kNames = {{
    {"프롤로그", "\xC7\xC1\xB7\xD1\xB7\xCE\xB1\xD7"},
    {"에필로그", "\xBF\xA1\xC7\xCA\xB7\xCE\xB1\xD7"},
    {"외전", "\xBF\xDC\xC0\xFC"},
    {"후기", "\xC8\xC4\xB1\xE2"},
    {"작가의 말", "\xC0\xDB\xB0\xA1\xC0\xC7\x20\xB8\xBB"},
    {"작가의말", "\xC0\xDB\xB0\xA1\xC0\xC7\xB8\xBB"},
    {"Prologue", "Prologue"},
    {"Epilogue", "Epilogue"},
    {"Chapter", "Chapter"},
}};

// Ornaments make a scene break alone ("◆", "* * *"); rule characters need a run of three
// ("===", "ㅡㅡㅡ"), since one or two of them are punctuation or a face in dialogue.
constexpr std::array<Word, 19> kOrnaments = {{
    {"*", "*"}, {"◆", "\xA1\xDF"}, {"◇", "\xA1\xDE"}, {"◈", "\xA2\xC2"}, {"■", "\xA1\xE1"},
    {"□", "\xA1\xE0"}, {"●", "\xA1\xDC"}, {"○", "\xA1\xDB"}, {"◎", "\xA1\xDD"},
    {"★", "\xA1\xDA"}, {"☆", "\xA1\xD9"}, {"※", "\xA1\xD8"}, {"＊", "\xA3\xAA"},
    {"♠", "\xA2\xBC"}, {"♤", "\xA2\xBB"}, {"♣", "\xA2\xC0"}, {"♧", "\xA2\xBF"},
    {"♥", "\xA2\xBE"}, {"♡", "\xA2\xBD"},
}};
constexpr std::array<Word, 11> kRuleChars = {{
    {"=", "="}, {"-", "-"}, {"_", "_"}, {"~", "~"}, {"─", "\xA6\xA1"}, {"━", "\xA6\xAC"},
    {"―", "\xA1\xAA"}, {"ㅡ", "\xA4\xD1"}, {"～", "\xA2\xA6"}, {"＝", "\xA3\xBD"}, {"#", "#"},
}};

// Words here are a few bytes long: a loop costs less than a call to compare them.
bool startsWith(std::string_view s, std::size_t at, std::string_view word)
{
    if (at > s.size() || s.size() - at < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (s[at + i] != word[i])
            return false;
    return true;
}

bool startsWithNoCase(std::string_view s, std::size_t at, std::string_view word)
{
    if (s.size() - at < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char a = s[at + i], b = word[i];
        if (a >= 'A' && a <= 'Z')
            a = char(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = char(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}

std::size_t skipBlanks(std::string_view s, std::size_t at, Encoding encoding)
{
    while (std::size_t n = blankAt(s, at, encoding))
        at += n;
    return at;
}

enum class Letter { None, Hangul, Other };

// Whether the character at `at` belongs to a word: a Hangul syllable or letter, a Hanja, an
// ASCII letter or digit. A particle right after a number's unit ("3화보다") is one.
Letter letterAt(std::string_view s, std::size_t at, Encoding encoding)
{
    const std::size_t n = charLength(s, at, encoding);
    const auto lead = std::uint8_t(s[at]);
    if (n == 1) {
        const bool alnum = (lead >= '0' && lead <= '9') || (lead >= 'a' && lead <= 'z')
                           || (lead >= 'A' && lead <= 'Z');
        return alnum ? Letter::Other : Letter::None;
    }
    if (isHangulAt(s, at, encoding))
        return Letter::Hangul;
    if (encoding == Encoding::Utf8) {
        const std::uint32_t c = charCode(s, at, encoding);
        return c >= 0x4E00 && c <= 0x9FFF ? Letter::Other : Letter::None;
    }
    return lead >= 0xCA && lead <= 0xFD ? Letter::Other : Letter::None;
}

bool boundaryAt(std::string_view s, std::size_t at, Encoding encoding)
{
    return at >= s.size() || letterAt(s, at, encoding) == Letter::None;
}

// Digits at `at`, at most six of them (a longer number is no chapter's). The value is read
// only that far: a run of digits may be as long as the line.
std::size_t digitsAt(std::string_view s, std::size_t at, long* value)
{
    std::size_t end = at;
    long v = 0;
    while (end < s.size() && s[end] >= '0' && s[end] <= '9') {
        if (end - at < kMaxDigits)
            v = v * 10 + (s[end] - '0');
        ++end;
    }
    if (end == at || end - at > kMaxDigits)
        return 0;
    *value = v;
    return end - at;
}

std::size_t wordAt(std::string_view s, std::size_t at, const Word& word, Encoding encoding)
{
    return startsWith(s, at, word.in(encoding)) ? word.in(encoding).size() : 0;
}

// A Korean number marker at `at`: [제] N 화|장|부, blanks allowed inside. Without 제 only 화
// stands alone ("사진 10장" is a count, "1부" only leads another marker).
struct Marker {
    std::size_t end = 0;
    long number = -1;
    bool je = false;
    NumberUnit unit = NumberUnit::None;
};

Marker markerAt(std::string_view s, std::size_t at, Encoding encoding)
{
    Marker m;
    std::size_t pos = at;
    if (std::size_t n = wordAt(s, pos, kJe, encoding)) {
        m.je = true;
        pos = skipBlanks(s, pos + n, encoding);
    }
    long number = 0;
    const std::size_t digits = digitsAt(s, pos, &number);
    if (!digits)
        return {};
    pos = skipBlanks(s, pos + digits, encoding);
    std::size_t unit = 0;
    for (const auto& [word, kind] : {std::pair{kHwa, NumberUnit::Hwa}, std::pair{kJang, NumberUnit::Jang},
                                     std::pair{kBu, NumberUnit::Bu}}) {
        if ((unit = wordAt(s, pos, word, encoding))) {
            m.unit = kind;
            break;
        }
    }
    if (!unit || !boundaryAt(s, pos + unit, encoding))
        return {};
    m.end = pos + unit;
    m.number = number;
    return m;
}

bool isOrnament(std::string_view s, std::size_t at, Encoding encoding, std::size_t* n)
{
    for (const Word& w : kOrnaments)
        if ((*n = wordAt(s, at, w, encoding)))
            return true;
    return false;
}

bool isRuleChar(std::string_view s, std::size_t at, Encoding encoding, std::size_t* n)
{
    for (const Word& w : kRuleChars)
        if ((*n = wordAt(s, at, w, encoding)))
            return true;
    return false;
}

// A line of nothing but ornaments, rule characters and blanks.
LineShape separatorShape(std::string_view s, Encoding encoding)
{
    const auto first = std::uint8_t(s[0]);
    if (first < 0x80 && first != '*' && first != '=' && first != '-' && first != '_' && first != '~' && first != '#')
        return LineShape::Prose;  // a quote, a digit, a letter: no separator starts so
    std::size_t ornaments = 0, rules = 0;
    bool onlyEquals = true, onlyDashes = true;
    for (std::size_t at = 0; at < s.size();) {
        std::size_t n = blankAt(s, at, encoding);
        if (!n) {
            if (isOrnament(s, at, encoding, &n))
                ++ornaments;
            else if (isRuleChar(s, at, encoding, &n))
                ++rules;
            else
                return LineShape::Prose;
        }
        onlyEquals = onlyEquals && s[at] == '=';
        onlyDashes = onlyDashes && s[at] == '-';
        at += n;
    }
    if ((onlyEquals || onlyDashes) && rules >= kRuleMinChars)
        return LineShape::Rule;
    if (ornaments >= 1 || rules >= kRuleMinChars)
        return LineShape::SceneBreak;
    return LineShape::Prose;
}

// A title that reads as a sentence ("3화 보고 잤다.") is prose: its end is a full stop after Hangul.
bool endsAsSentence(std::string_view s, std::size_t titleStart, Encoding encoding)
{
    if (s.size() < titleStart + 2 || s.back() != '.' || s[s.size() - 2] == '.')
        return false;
    std::size_t at = titleStart, last = std::string_view::npos;
    while (at < s.size() - 1) {
        last = at;
        at += charLength(s, at, encoding);
    }
    return last != std::string_view::npos && at == s.size() - 1
           && letterAt(s, last, encoding) == Letter::Hangul;
}

std::size_t charCount(std::string_view s, Encoding encoding)
{
    std::size_t count = 0;
    for (std::size_t at = 0; at < s.size(); at += charLength(s, at, encoding))
        ++count;
    return count;
}

// Most lines are prose from their first letter on: no heading or separator starts with it.
bool proseFromItsFirstLetter(std::string_view s, Encoding encoding)
{
    const char c = s[0];
    if (c >= '0' && c <= '9')
        return false;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return c != 'P' && c != 'p' && c != 'E' && c != 'e' && c != 'C' && c != 'c';
    // Past the letters only an ornament or a rule character starts anything but prose; the
    // first byte of most other characters (a quote, a bracket) is the first of none of them.
    if (letterAt(s, 0, encoding) == Letter::None) {
        static const auto kSeparatorFirsts = [] {
            std::array<std::array<bool, 256>, 2> firsts{};  // UTF-8, code page 949
            const auto add = [&](const Word& w) {
                firsts[0][std::uint8_t(w.utf8[0])] = true;
                firsts[1][std::uint8_t(w.cp949[0])] = true;
            };
            for (const Word& w : kOrnaments)
                add(w);
            for (const Word& w : kRuleChars)
                add(w);
            return firsts;
        }();
        if (!kSeparatorFirsts[encoding == Encoding::Utf8 ? 0 : 1][std::uint8_t(s[0])])
            return true;
        std::size_t n = 0;
        return !isOrnament(s, 0, encoding, &n) && !isRuleChar(s, 0, encoding, &n);
    }
    // The first letters of 제, the names and ㅡ (a letter drawn as a line), compared byte by
    // byte: this runs for every line of a novel.
    static constexpr std::array<Word, 7> kStarts = {{
        {"제", "\xC1\xA6"}, {"프", "\xC7\xC1"}, {"에", "\xBF\xA1"}, {"외", "\xBF\xDC"},
        {"후", "\xC8\xC4"}, {"작", "\xC0\xDB"}, {"ㅡ", "\xA4\xD1"},
    }};
    const std::size_t n = charLength(s, 0, encoding);
    for (const Word& start : kStarts) {
        const std::string_view w = start.in(encoding);
        if (w.size() == n && w[0] == s[0] && w[1] == s[1] && (n < 3 || w[2] == s[2]))
            return false;
    }
    return true;
}

}  // namespace

LineLook lookOfLine(std::string_view line, Encoding encoding)
{
    if (encoding == Encoding::Auto)
        encoding = resolveEncoding(line, Encoding::Auto);
    if (encoding == Encoding::Utf8 && hasUtf8Bom(line))
        line.remove_prefix(kUtf8Bom.size());
    std::size_t begin = skipBlanks(line, 0, encoding);
    LineLook look;
    if (begin < line.size() && proseFromItsFirstLetter(line.substr(begin), encoding))
        return look;
    std::size_t end = line.size();
    while (end > begin && (line[end - 1] == ' ' || line[end - 1] == '\t' || line[end - 1] == '\r'))
        --end;
    const std::string_view fullWidth = fullWidthBlank(encoding);
    while (end - begin >= fullWidth.size() && line.substr(end - fullWidth.size(), fullWidth.size()) == fullWidth)
        end -= fullWidth.size();
    const std::string_view s = line.substr(begin, end - begin);
    if (s.empty()) {
        look.shape = LineShape::Blank;
        return look;
    }
    const LineShape separator = separatorShape(s, encoding);
    if (separator != LineShape::Prose) {
        look.shape = separator;
        return look;
    }
    if (s.size() > 2 && s[0] == '-' && s[1] == ' ') {
        look.shape = LineShape::ListItem;
        return look;
    }
    if (s.size() > kHeadingMaxChars * 4 || charCount(s, encoding) > kHeadingMaxChars)
        return look;

    std::size_t pos = 0;
    long number = -1;
    NumberUnit unit = NumberUnit::None;
    HeadingForm form = HeadingForm::None;
    for (const Word& name : kNames) {
        const std::string_view w = name.in(encoding);
        if (startsWithNoCase(s, 0, w) && boundaryAt(s, w.size(), encoding)) {
            pos = w.size();
            form = HeadingForm::Named;
            if (name.utf8 == "Chapter") {
                // "Chapter 3": the number makes it a heading, as "3화" does.
                long value = 0;
                const std::size_t at = skipBlanks(s, pos, encoding);
                const std::size_t digits = at > pos ? digitsAt(s, at, &value) : 0;
                if (!digits || !boundaryAt(s, at + digits, encoding))
                    return look;
                pos = at + digits;
                form = HeadingForm::Numbered;
                number = value;
                unit = NumberUnit::Chapter;
            } else if (const Marker m = markerAt(s, skipBlanks(s, pos, encoding), encoding); m.end) {
                pos = m.end;  // "외전 2화"
                number = m.number;
            } else {
                long value = 0;
                const std::size_t at = skipBlanks(s, pos, encoding);
                const std::size_t digits = digitsAt(s, at, &value);
                if (digits && boundaryAt(s, at + digits, encoding)) {
                    pos = at + digits;  // "외전 2"
                    number = value;
                }
            }
            break;
        }
    }
    if (form == HeadingForm::None) {
        if (s[0] == '#') {
            long value = 0;
            const std::size_t digits = digitsAt(s, 1, &value);
            if (!digits || !boundaryAt(s, 1 + digits, encoding))
                return look;
            pos = 1 + digits;
            number = value;
            unit = NumberUnit::Hash;
        } else if (Marker m = markerAt(s, 0, encoding); m.end) {
            // "1부 3화", "제1부 제3장": the last marker numbers the chapter.
            while (true) {
                const Marker next = markerAt(s, skipBlanks(s, m.end, encoding), encoding);
                if (!next.end)
                    break;
                m = next;
            }
            if (!m.je && m.unit != NumberUnit::Hwa)
                return look;
            pos = m.end;
            number = m.number;
            unit = m.unit;
        } else {
            long value = 0;
            const std::size_t digits = digitsAt(s, 0, &value);
            if (!digits)
                return look;
            if (digits == s.size()) {
                pos = digits;  // a bare number alone
                unit = NumberUnit::Bare;
            } else if (s[digits] == '.' && boundaryAt(s, digits + 1, encoding)
                       && (digits + 1 == s.size() || blankAt(s, digits + 1, encoding))) {
                pos = digits + 1;  // "12." or "12. 제목"
                unit = NumberUnit::Dot;
            } else {
                return look;
            }
            number = value;
        }
        form = HeadingForm::Numbered;
    }
    if (endsAsSentence(s, pos, encoding))
        return look;
    look.shape = LineShape::Heading;
    look.form = form;
    look.unit = unit;
    look.number = number;
    look.text = s;
    return look;
}

}  // namespace quill
