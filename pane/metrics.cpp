#include "pane/metrics.h"

#include "platform/codepage.h"
#include "text/charclass.h"

#include <QByteArray>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace pane {

CharMetrics::CharMetrics(const QFont& font, quill::Encoding encoding)
    : font_(font), steps_(new Step[65536]()), units_(new char16_t[65536]()),
      utf8_(encoding == quill::Encoding::Utf8)
{
    // A byte that leads no pair is one character whatever follows it: its entries are all
    // filled now; the pairs of lead bytes are measured on first use.
    for (int b = 0; b < 0x100; ++b) {
        if (quill::isCp949LeadByte(std::uint8_t(b))) {
            steps_[std::size_t(b) << 8] = resolve(std::uint8_t(b), 0);
            continue;
        }
        char16_t unit;
        if (b < 0x80)
            // Control characters, the tab among them, are drawn as blanks.
            unit = b < 0x20 || b == 0x7F ? u' ' : char16_t(b);
        else {
            const QString s = platform::fromCodePage(QByteArray(1, char(b)));
            unit = s.size() == 1 ? char16_t(s.at(0).unicode()) : u'\uFFFD';
        }
        const Kind kind = b == ' ' ? Blank : b == '\t' ? Tab : Glyph;
        const Step e{std::uint16_t(measure(QChar(unit))), 1, kind};
        for (int next = 0; next < 0x100; ++next) {
            steps_[std::size_t(b) << 8 | std::size_t(next)] = e;
            units_[std::size_t(b) << 8 | std::size_t(next)] = unit;
        }
    }
    space_ = steps_[std::size_t(' ') << 8].advance;
    tabStop_ = std::max(1, 8 * space_);
}

CharMetrics::Step CharMetrics::resolve(unsigned char lead, unsigned char trail) const
{
    const std::size_t at = std::size_t(lead) << 8 | trail;
    // The codec takes a lead byte and a byte of the trail ranges as one character, even
    // one it has no mapping for; any other byte after a lead stands on its own.
    if (trail >= 0x41) {
        const char bytes[2] = {char(lead), char(trail)};
        const QString s = platform::fromCodePage(QByteArray(bytes, 2));
        if (s.size() == 1) {
            steps_[at] = {std::uint16_t(measure(s.at(0))), 2, Glyph};
            units_[at] = char16_t(s.at(0).unicode());
            return steps_[at];
        }
    }
    const std::size_t alone = std::size_t(lead) << 8;
    if (steps_[alone].kind == Unknown) {
        steps_[alone] = {std::uint16_t(measure(QChar::ReplacementCharacter)), 1, Glyph};
        units_[alone] = u'\uFFFD';
    }
    steps_[at] = steps_[alone];
    units_[at] = units_[alone];
    return steps_[at];
}

namespace {

// The code point of a well-formed sequence of `length` bytes (quill::charLength checked it).
char32_t decodeUtf8(const unsigned char* s, int length)
{
    constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t cp = s[0] & kLeadBits[length];
    for (int i = 1; i < length; ++i)
        cp = cp << 6 | (s[i] & 0x3F);
    return cp;
}

// Not QString::fromUcs4: it drops a byte-order mark, which the pane shows as it is.
QString textOf(char32_t cp)
{
    if (QChar::requiresSurrogates(cp))
    {
        const QChar pair[2] = {QChar(QChar::highSurrogate(cp)), QChar(QChar::lowSurrogate(cp))};
        return QString(pair, 2);
    }
    return QString(QChar(char16_t(cp)));
}

}  // namespace

CharMetrics::Step CharMetrics::stepUtf8(const unsigned char* s, std::int64_t left) const
{
    const std::string_view bytes(reinterpret_cast<const char*>(s), std::size_t(std::min<std::int64_t>(left, 4)));
    const int length = int(quill::charLength(bytes, 0, quill::Encoding::Utf8));
    // A byte that starts no sequence shows as one replacement character.
    const char32_t cp = length == 1 ? char32_t(QChar::ReplacementCharacter) : decodeUtf8(s, length);
    auto [it, added] = utf8Advances_.try_emplace(cp, std::uint16_t(0));
    if (added)
        it->second = std::uint16_t(measure(textOf(cp)));
    return {it->second, std::uint8_t(length), Glyph};
}

void CharMetrics::append(QString& out, const unsigned char* s, int length) const
{
    if (!utf8_ || s[0] < 0x80) {
        out += QChar(unit(s[0], length == 2 ? s[1] : 0, length));
        return;
    }
    out += textOf(length == 1 ? char32_t(QChar::ReplacementCharacter) : decodeUtf8(s, length));
}

int CharMetrics::measure(QChar c) const
{
    return measure(QString(c));
}

int CharMetrics::measure(const QString& c) const
{
    const qreal advance = QFontMetricsF(font_).horizontalAdvance(c);
    return std::clamp(int(std::lround(advance * 64)), 0, 0xFFFF);
}

}  // namespace pane
