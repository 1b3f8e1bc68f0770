#include "cli/utf8text.h"

#include "platform/codepage.h"
#include "text/charclass.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdint>

namespace cli {
namespace {

struct Entry {
    std::uint8_t length = 0;  // 0: the pair is no character
    char bytes[3] = {};
};

// A row for each lead byte, a column for each byte from the first trail byte up.
constexpr int kFirstLead = 0x81;
constexpr int kFirstTrail = 0x41;
constexpr int kLeads = 0xFF - kFirstLead;
constexpr int kTrails = 0xFF - kFirstTrail;
static_assert(quill::isCp949LeadByte(kFirstLead) && !quill::isCp949LeadByte(kFirstLead - 1)
              && quill::isCp949LeadByte(kFirstLead + kLeads - 1) && !quill::isCp949LeadByte(kFirstLead + kLeads));
static_assert(quill::isCp949TrailByte(kFirstTrail) && !quill::isCp949TrailByte(kFirstTrail - 1));
using Table = std::array<Entry, kLeads * kTrails>;

// Every pair decoded in one call, each after a line feed, which no pair contains, so an
// invalid pair cannot take its neighbour with it.
Table makeTable()
{
    std::string pairs;
    pairs.reserve(std::size_t(kLeads * kTrails * 3));
    for (int lead = kFirstLead; lead < kFirstLead + kLeads; ++lead) {
        for (int trail = kFirstTrail; trail < kFirstTrail + kTrails; ++trail) {
            pairs += '\n';
            pairs += char(lead);
            pairs += char(trail);
        }
    }
    const QString decoded = platform::fromCodePage(pairs);
    Table table;
    const QStringList pieces = decoded.split(u'\n');
    for (qsizetype k = 1; k < pieces.size() && k - 1 < qsizetype(table.size()); ++k) {
        const QString& piece = pieces[k];
        if (piece.size() != 1 || piece[0] == QChar::ReplacementCharacter || piece[0].isSurrogate())
            continue;
        const QByteArray utf8 = piece.toUtf8();
        Entry& e = table[std::size_t(k - 1)];
        e.length = std::uint8_t(utf8.size());
        for (qsizetype b = 0; b < utf8.size() && b < 3; ++b)
            e.bytes[b] = utf8[b];
    }
    return table;
}

}  // namespace

void appendUtf8FromCp949(std::string& out, std::string_view text)
{
    static const Table table = makeTable();
    // A byte may take three (U+FFFD): room for that, a slice of the text at a time, written
    // through a pointer and trimmed after.
    constexpr std::size_t kSlice = 64 * 1024;
    const auto* from = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto* end = from + text.size();
    while (from < end) {
        const auto* sliceEnd = from + std::min<std::size_t>(kSlice, std::size_t(end - from));
        const std::size_t start = out.size();
        out.resize(start + std::size_t(sliceEnd - from) * 3 + 3);
        char* to = out.data() + start;
        while (from < sliceEnd) {
            const std::uint8_t lead = *from;
            if (lead < 0x80) {
                *to++ = char(lead);
                ++from;
                continue;
            }
            const std::uint8_t trail = from + 1 < end ? from[1] : 0;
            if (quill::isCp949LeadByte(lead) && trail >= kFirstTrail && trail < kFirstTrail + kTrails) {
                const Entry& e = table[std::size_t((lead - kFirstLead) * kTrails + (trail - kFirstTrail))];
                if (e.length) {
                    to[0] = e.bytes[0];
                    to[1] = e.bytes[1];
                    to[2] = e.bytes[2];
                    to += e.length;
                    from += 2;
                    continue;
                }
            }
            *to++ = '\xEF';
            *to++ = '\xBF';
            *to++ = '\xBD';
            ++from;
        }
        out.resize(std::size_t(to - out.data()));
    }
}

}  // namespace cli
