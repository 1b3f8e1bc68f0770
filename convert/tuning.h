// Every threshold of the cut-aware mode, in one place, each with the reason for its value.
// Plain C++.
#pragma once

#include <cstddef>

namespace quill {

struct Tuning {
    // --- What the mode may cost ---------------------------------------------------------
    // The file's own words are learnt from its start: a megabyte holds a novel's vocabulary.
    std::size_t vocabularyBytes = 1 << 20;
    // Which characters follow each other inside words: a smaller start tells it as well.
    std::size_t pairBytes = 256 << 10;
    // A dictionary question takes tens of microseconds on pieces that are no words, the rest
    // of a break's decision well under one. A file may ask this many, and one more for each
    // further stretch of text of this many bytes.
    std::size_t dictionaryQuestions = 16384;
    std::size_t bytesPerQuestion = 1024;
    // Once this many questions show the dictionary knowing fewer than one piece in
    // `trialKnownShare` (no Korean, or names and dialect throughout), it is asked no more.
    std::size_t trialQuestions = 512;
    std::size_t trialKnownShare = 16;
    // No Korean word the dictionary knows is longer (twelve syllables in UTF-8).
    std::size_t longestWordBytes = 36;
    // Entries of the cache of dictionary answers; when full it starts again.
    std::size_t cacheEntries = 1 << 16;

    // --- What is shown for review ------------------------------------------------------
    // A decision whose rule is right less often than this is marked for a person to check.
    float reviewBelow = 0.75f;
};

}  // namespace quill
