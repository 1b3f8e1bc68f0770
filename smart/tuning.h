// Every threshold of the cut-aware mode, in one place, each with the reason for its value.
// TextOptions holds the one a conversion uses and hands it down; nothing reads a copy of its
// own. Plain C++.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quill {

struct Tuning {
    // --- The wrap estimate -------------------------------------------------------------
    // Lines read for the estimate: a novel's start shows its wrap.
    std::size_t sampleLines = 40000;
    // Bytes read for them: lines this long on the average, more than any novel's.
    std::size_t sampleBytesPerLine = 80;
    // Fewer text lines show no wrap.
    std::size_t minTextLines = 6;
    // Widths looked for, in the unit.
    std::size_t minWidth = 8;
    std::size_t maxWidth = 400;
    // The width is the longest length that this many lines reach exactly, at least
    // `widthMinLines` and `widthLinesPerMille` of all: a few long lines are titles.
    std::size_t widthMinLines = 3;
    std::size_t widthLinesPerMille = 10;
    // Lines from this share of the width up to it are "near" it.
    std::size_t nearPercent = 85;
    // A wrapped file: at most one line in `overOneIn` over the width, and at least this share
    // of its lines near it.
    std::size_t overOneIn = 50;
    std::size_t nearLinesPercent = 30;
    // Short paragraphs leave fewer lines near the width; a file with few past it is wrapped
    // all the same when at least `sharpEdgeMinLines` end at the width or a cut's edge below it
    // and each of those lengths holds `sharpEdgeRatio` times the lines of any length below it
    // (of the near ones, or of those from `spreadFromPercent` of the width, where paragraphs'
    // last lines spread evenly). Then the lines of that spread are left out of the share that
    // tells a cut from a word wrap.
    std::size_t sharpEdgeMinLines = 8;
    double sharpEdgeRatio = 5;
    std::size_t spreadFromPercent = 60;
    // A cut's edge: lines that end this many units short of the width or fewer, a two-unit
    // character that did not fit and a dropped blank; in characters only the blank.
    std::size_t cutEdgeUnits = 2;
    std::size_t cutEdgeChars = 1;
    // A unit is a hypothesis only when even fewer lines pass its width; a later one (bytes,
    // then characters) wins over columns when it is sharper by this much: as a cut, this
    // much more of its near lines end at the width or up to two short (one in characters); as
    // a word wrap, this much more of all lines are near the width, or of its near lines end at
    // the width itself.
    std::size_t overOneInForUnit = 200;
    double sharperUnit = 0.1;
    // A cut, not a word wrap: of the lines near the width, this share ends at it or up to two
    // short (a two-byte character that did not fit, a dropped blank; in characters only the
    // blank, so one short).
    double cutShare = 0.75;
    // In characters, where only the blank makes a cut's edge, cuts end 83 to 96 in a hundred
    // near lines at it and word wraps 34 to 53 on the texts tuned on: the middle of the gap.
    double cutShareChars = 0.65;
    // A band: lines that end up to this many units below the width, where a tool that
    // counted some characters differently cut. It is a cut that kept its blanks when this
    // share of the lines in it end with a blank: 24 to 33 in a hundred for such cuts of the
    // texts tuned on, 71 for a word wrap that kept its blanks.
    std::size_t bandUnits = 6;
    std::size_t bandTrailingMinPercent = 15;
    std::size_t bandTrailingMaxPercent = 50;
    // It is a cut that dropped its blanks when this share of the lines after those of the band
    // start with the end of a word: 20 to 32 in a hundred for such cuts of the texts tuned on,
    // at most 5 for their word wraps.
    std::size_t bandWordEndPercent = 10;
    // The band reaches down as far as lines end at each length in it at least a this-many-th
    // as often as at the width: about as often, the tool's counting off by a character or two.
    std::size_t bandReachRatio = 2;
    // Double spacing: this share of text lines followed by one or two blank lines.
    std::size_t doubleSpacedPercent = 80;
    // Paragraphs parted by blank lines alone: this share of text lines followed by one (a
    // ragged word wrap's short lines then say nothing).
    std::size_t blankLineParagraphsPercent = 10;
    // A line shorter than this share of the width ends a paragraph: the line after it shows
    // how paragraphs start.
    std::size_t shortLinePercent = 80;
    // Indents: at least this many paragraph starts, this share of them (half) indented. An indent width
    // (or ASCII blanks against full-width ones) counts when it has this share of them.
    std::size_t indentMinStarts = 3;
    std::size_t indentedStartsPercent = 50;
    std::size_t indentWidthPercent = 10;
    // A cut keeps its blanks when one full line in `keptBlankOneIn` shows one at the cut, or
    // at least `keptBlankMinCuts` do.
    std::size_t keptBlankOneIn = 50;
    std::size_t keptBlankMinCuts = 3;
    // A file of no width whose blank lines part paragraphs was broken by hand when at least
    // this many of its lines followed by a text line, and this share of them, end no
    // sentence: 57 in a hundred in a translator's Markdown; dialogue lines, which a web novel
    // sets without a blank between, end with their quotes.
    std::size_t byHandMinBreaks = 10;
    std::size_t byHandInSentencePercent = 30;
    // ... unless this share of the lines after those start with a blank or the end of a word
    // (a particle, closing punctuation): 5 in a hundred in the Markdown, 41 in a cut novel.
    std::size_t byHandCutSignsPercent = 10;
    // Lines followed by a text line read for those shares: they settle long before.
    std::size_t byHandSampleLines = 4000;

    // --- The word level ----------------------------------------------------------------
    // The file writes the two characters at a cut together (apart) this many times more
    // often than apart (together).
    std::uint32_t pairRatio = 2;
    // Where neither reading holds, this many characters or more are two words: right about
    // seven times in ten on the story.
    std::size_t longPairChars = 6;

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
