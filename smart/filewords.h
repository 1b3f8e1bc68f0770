// What a file's own text says about its words, for the cut-aware mode: the words it uses
// whole between blanks, the stems they begin with, and how often two characters follow each
// other inside a word or one blank apart. Built once from the file's start; every look-up
// costs a probe or two of a flat table, whatever the file's size. Plain C++.
#pragma once

#include "text/encoding.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace quill {

// The key of a piece of text in the word tables: FNV-1a run on over the pieces that follow,
// so left + right is keyed from left's state without joining the two.
class PieceKey {
public:
    PieceKey then(std::string_view s) const
    {
        PieceKey k = *this;
        for (unsigned char c : s)
            k.state_ = (k.state_ ^ c) * 0x100000001B3ULL;
        return k;
    }

    // The bits spread so the low ones pick a slot; never 0, which marks an empty slot.
    std::uint64_t value() const { return spread(state_); }

    static std::uint64_t spread(std::uint64_t h)
    {
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDULL;
        h ^= h >> 33;
        return h | 1;
    }

private:
    std::uint64_t state_ = 0xCBF29CE484222325ULL;
};

class FileWords {
public:
    // `isFull` tells a line that reaches the wrap width: its last word may be cut, like the
    // first word of the line after it, so neither counts as whole.
    // Reads the lines of body up to `bytes` for the words, up to `pairBytes` for the pairs.
    void build(std::string_view body, Encoding encoding, std::size_t bytes, std::size_t pairBytes,
               const std::function<bool(std::string_view line)>& isFull);

    // The word with this key is used whole.
    bool occursWhole(std::uint64_t key) const;
    // Some whole word starts with the piece of this key.
    bool stemOccurs(std::uint64_t key) const;
    struct Pair {
        std::uint32_t inside = 0;  // the two characters next to each other
        std::uint32_t across = 0;  // one blank between them
    };
    Pair pairCounts(std::uint32_t first, std::uint32_t second) const;

    // What the tables take, for a test of their bound.
    std::size_t memoryBytes() const;

private:
    // The pair's two character codes (0: an empty slot) and counts that stop at the top.
    struct PairSlot {
        std::uint64_t key = 0;
        std::uint16_t inside = 0;
        std::uint16_t across = 0;
    };

    void addWord(std::string_view token);
    void collectPairs(std::string_view content);
    PairSlot& pairSlot(std::uint64_t key);
    void growPairs();

    Encoding enc_ = Encoding::Cp949;
    // Flat sets of hashes, at most half full.
    std::vector<std::uint64_t> words_;
    std::vector<std::uint64_t> stems_;
    std::size_t wordsUsed_ = 0;
    std::size_t stemsUsed_ = 0;
    std::vector<PairSlot> pairs_;  // a flat table at most half full, grown as pairs come
    std::size_t pairsUsed_ = 0;
    // One bit for each pair seen, small enough to stay in a cache: most pairs of a text that
    // costs the mode most were never seen, and this tells so without a miss.
    static constexpr std::size_t kPairFilterBits = 1 << 19;
    std::vector<std::uint64_t> pairFilter_;
};

}  // namespace quill
