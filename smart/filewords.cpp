/*
 * Learns from the start of a text which words stand whole in it, what they begin with and which
 * characters neighbour each other, then answers look-ups by key. One pass over the lines feeds two
 * paths: tokens go to the hash sets of words and stems, line contents to the pair counts. The
 * tables probe linearly and take zero as the empty mark, so a key must never be zero. Until that
 * pass has run, a look-up finds nothing.
 */
#include "smart/filewords.h"

#include "text/charclass.h"
#include "text/lines.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace quill {
namespace {

// Adds h to a flat set kept at most half full, so a look-up is a probe or two.
void addToFlatSet(std::vector<std::uint64_t>& slots, std::size_t& used, std::uint64_t h)
{
    // Growing before the probe keeps empty slots in the table, and those end every search. From
    // 4096 slots the 2049th entry doubles it; re-adding the 2048 old ones cannot trigger another
    // growth.
    if ((used + 1) * 2 > slots.size()) {
        std::vector<std::uint64_t> old(std::max<std::size_t>(slots.size() * 2, 1 << 12), 0);
        old.swap(slots);
        used = 0;
        for (const std::uint64_t o : old)
            if (o != 0)
                addToFlatSet(slots, used, o);
    }
    // Works as a modulo only because sizes are powers of two, from 4096 up.
    const std::size_t mask = slots.size() - 1;
    std::size_t at = h & mask;
    while (slots[at] != 0 && slots[at] != h)
        at = (at + 1) & mask;
    if (slots[at] == 0) {
        slots[at] = h;
        ++used;
    }
}

bool inFlatSet(const std::vector<std::uint64_t>& slots, std::uint64_t h)
{
    if (slots.empty())
        return false;
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = h & mask; slots[at] != 0; at = (at + 1) & mask)
        if (slots[at] == h)
            return true;
    return false;
}

std::uint64_t pairKey(std::uint32_t first, std::uint32_t second)
{
    // Order counts: 0xAC00 then 0xB098 gives 0x0000AC000000B098, and the reverse gives another
    // key.
    return (std::uint64_t(first) << 32) | second;
}

}  // namespace

void FileWords::build(std::string_view body, Encoding encoding, std::size_t bytes, std::size_t pairBytes,
                      const std::function<bool(std::string_view line)>& isFull)
{
    enc_ = encoding;
    pairs_.clear();
    pairsUsed_ = 0;
    pairFilter_.assign(kPairFilterBits / 64, 0);
    bool afterCut = false;
    std::size_t seen = 0;
    lines::Reader reader(body, enc_);
    for (lines::Line line; reader.next(line);) {
        // The line that crosses the limit is dropped whole: with a limit of 100, lines of 60 and
        // 50 bytes leave only the first read.
        if ((seen += line.text.size()) > bytes)
            break;
        if (seen <= pairBytes)
            collectPairs(line.content());
        if (line.blank()) {
            afterCut = false;
            continue;
        }
        const std::string_view c = line.content();
        const bool full = isFull(line.text);
        std::size_t pos = 0;
        while (pos < c.size()) {
            std::size_t end = c.find(' ', pos);
            if (end == std::string_view::npos)
                end = c.size();
            // With "ab cd ef" as a full line after another full line, only "cd" is kept, since
            // either outer token may be a fragment.
            const bool edge = (pos == 0 && afterCut) || (end == c.size() && full);
            if (!edge && end > pos)
                addWord(c.substr(pos, end - pos));
            pos = end + 1;
        }
        afterCut = full;
    }

}

// Finds the pair's slot or claims an empty one. The reference holds only until the next call,
// which may grow the table and move the slots.
FileWords::PairSlot& FileWords::pairSlot(std::uint64_t key)
{
    const std::uint64_t hash = PieceKey::spread(key);
    const std::size_t bit = (hash >> 20) & (kPairFilterBits - 1);
    // pairCounts takes a clear bit as proof of absence, so the bit must be set for every key
    // stored.
    pairFilter_[bit / 64] |= std::uint64_t(1) << (bit % 64);
    if ((pairsUsed_ + 1) * 2 > pairs_.size())
        growPairs();
    const std::size_t mask = pairs_.size() - 1;
    std::size_t at = hash & mask;
    while (pairs_[at].key != 0 && pairs_[at].key != key)
        at = (at + 1) & mask;
    if (pairs_[at].key == 0) {
        pairs_[at].key = key;
        ++pairsUsed_;
    }
    return pairs_[at];
}

// A text holds far fewer pairs than bytes: the table starts small and doubles.
void FileWords::growPairs()
{
    std::vector<PairSlot> old(std::max<std::size_t>(pairs_.size() * 2, 1 << 12));
    old.swap(pairs_);
    const std::size_t mask = pairs_.size() - 1;
    for (const PairSlot& slot : old) {
        if (slot.key == 0)
            continue;
        // Slots depend on the table size, so each entry is placed anew. Keys are already distinct,
        // and the count and filter stay valid.
        std::size_t at = PieceKey::spread(slot.key) & mask;
        while (pairs_[at].key != 0)
            at = (at + 1) & mask;
        pairs_[at] = slot;
    }
}

// A token's word part, without the punctuation around it, and every stem of it.
void FileWords::addWord(std::string_view token)
{
    std::size_t from = wordStart(token, enc_);
    while (from < token.size() && !isWordChar(token.substr(from), enc_))
        from += charLength(token, from, enc_);
    std::size_t to = from;
    PieceKey key;
    while (to < token.size() && isWordChar(token.substr(to), enc_)) {
        const std::size_t n = charLength(token, to, enc_);
        // Hashing character by character gives the same key as hashing the whole word, so keys
        // built from a left and a right piece match.
        key = key.then(token.substr(to, n));
        to += n;
    }
    // A word met before brought its stems in with it, and most words of a text are met many
    // times: only a new one is read again for them.
    if (to == from || inFlatSet(words_, key.value()))
        return;
    PieceKey stem;
    for (std::size_t at = from; at < to;) {
        const std::size_t n = charLength(token, at, enc_);
        stem = stem.then(token.substr(at, n));
        // A word "abc" stores "a", "ab" and "abc"; steps of whole characters never leave a stem
        // ending inside one.
        addToFlatSet(stems_, stemsUsed_, stem.value());
        at += n;
    }
    addToFlatSet(words_, wordsUsed_, key.value());
}

// Adjacent word characters inside a line, and word characters one blank apart.
void FileWords::collectPairs(std::string_view c)
{
    std::uint32_t prev = 0;  // 0: none
    bool blankBetween = false;
    for (std::size_t at = 0; at < c.size();) {
        const std::size_t n = charLength(c, at, enc_);
        const std::string_view ch = c.substr(at, n);
        at += n;
        if (ch == " ") {
            // A second blank in a row turns this false and forgets the previous character, so "a
            // b" counts no pair while "a b" counts as across.
            blankBetween = !blankBetween && prev != 0;
            if (!blankBetween)
                prev = 0;
            continue;
        }
        if (!isWordChar(ch, enc_)) {
            prev = 0;
            blankBetween = false;
            continue;
        }
        const std::uint32_t code = charCode(ch, 0, enc_);
        if (prev != 0) {
            PairSlot& slot = pairSlot(pairKey(prev, code));
            std::uint16_t& count = blankBetween ? slot.across : slot.inside;
            // Stops at 65535, as wrapping to 0 would make the commonest pair look unseen.
            count += count < UINT16_MAX;
        }
        prev = code;
        blankBetween = false;
    }
}

bool FileWords::occursWhole(std::uint64_t key) const
{
    return inFlatSet(words_, key);
}

bool FileWords::stemOccurs(std::uint64_t key) const
{
    return inFlatSet(stems_, key);
}

FileWords::Pair FileWords::pairCounts(std::uint32_t first, std::uint32_t second) const
{
    // Also guards the filter, which has no words to index before build.
    if (pairs_.empty())
        return {};
    const std::uint64_t key = pairKey(first, second);
    const std::uint64_t hash = PieceKey::spread(key);
    const std::size_t bit = (hash >> 20) & (kPairFilterBits - 1);
    // A set bit may come from another pair, so only the full key compared below confirms a match.
    if ((pairFilter_[bit / 64] >> (bit % 64) & 1) == 0)
        return {};
    const std::size_t mask = pairs_.size() - 1;
    for (std::size_t at = hash & mask; pairs_[at].key != 0; at = (at + 1) & mask)
        if (pairs_[at].key == key)
            return {pairs_[at].inside, pairs_[at].across};
    return {};
}

std::size_t FileWords::memoryBytes() const
{
    // Capacity, not size, since vectors hold their spare room too.
    return (words_.capacity() + stems_.capacity() + pairFilter_.capacity()) * sizeof(std::uint64_t)
           + pairs_.capacity() * sizeof(PairSlot);
}

}  // namespace quill
