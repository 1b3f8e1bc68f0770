// The cut-aware mode's decisions, read like a line-breaking standard: each line break gets
// one evidence record, and an ordered table of named rules decides it; the first rule that
// holds wins, and the decision carries that rule and a confidence. A cut that dropped its
// blank goes on to a second table of word-level rules. Plain C++.
#pragma once

#include "text/encoding.h"
#include "smart/tuning.h"
#include "smart/wrapstyle.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quill {

// What goes between a line and the next.
enum class Join { Paragraph, Space, Glue };

enum class RuleId : std::uint8_t {
    // Line level, in the order they are tried.
    BlankLine, OverWidth, Structure, KeptBlankAtCut, Indent, QuoteThenFlush,
    NoBlankLine, WordFits, SentenceThenOpening, CommaThenOpening, SentenceAtFullLine, WordWrap,
    CharFits, SentenceWithoutBlank, CutKept,
    CharAndBlankFit, ClosingAfterShortLine, ShortLineEndsSentence, ShortByBlank, BlankAtCutEdge,
    DialogueEnds, WordLevel,
    // Word level, at a cut that dropped its blank.
    ClosingPunctuation, ClosingStraightQuote, OpeningBefore, SlashJoins, NoWordAfter, ParticleAfterClosing, NoWordBefore,
    WholeInFile, Particle, LieulEnding, StemInFile, TwoDictionaryWords, DictionaryOneWord, TwoWords,
    PairsInside, PairsAcross, BothReadings, LongPair, ShortPair,
    Count
};

struct RuleInfo {
    RuleId id;
    std::string_view name;  // short and stable: scripts count by it
    std::string_view why;   // one sentence
    float confidence;       // how often it is right where it decides, as measured
};

const RuleInfo& ruleInfo(RuleId id);

// What one line break shows: the line before it (a) and the one after (b).
struct BreakEvidence {
    std::size_t lengthBefore = 0;  // in the style's unit; a word wrap leaves out trailing blanks
    std::size_t lengthAfter = 0;
    bool oneWordBefore = false;    // a's text is one word, with no blank inside; likewise b's
    bool oneWordAfter = false;
    std::size_t nextChar = 0;      // b's first character, in the unit
    std::size_t nextWord = 0;      // b's first word; a word wrap's rules alone ask it
    std::size_t blankLines = 0;    // between a and b
    std::size_t indentAfter = 0;   // blank characters before b's text
    bool oneAsciiBlankAfter = false;  // b starts with exactly one ASCII blank
    bool blankBefore = false;      // a ends with a blank
    bool blankAfter = false;       // b starts with one
    bool endsMark = false;         // a ends with a character of the line-end set
    bool opensMark = false;        // b's text starts with one of the line-start set
    bool endsSentence = false;     // a ends with . ? ! … or a closing quote
    bool endsClosingQuote = false;
    bool endsComma = false;        // a ends with a comma: a clause that may introduce a quotation
    bool startsClosing = false;    // b starts with punctuation that closes what stands before it
    bool dialogue = false;         // the paragraph a ends opened with a quote
    bool quotationOpen = false;    // a quotation opened in a's paragraph is still open at a's end
    bool structureBefore = false;  // a, shorter than the width, is a heading, scene break,
    bool structureAfter = false;   // rule or list item; likewise b
};

// The word-level evidence at a cut that dropped its blank, asked for as the rules need it:
// the file's own words first, the dictionary only where they do not decide.
class WordEvidence {
public:
    virtual ~WordEvidence() = default;
    std::string_view left;        // a's last piece, word characters only at its end
    std::string_view rightToken;  // b's first piece as it stands
    std::string_view right;       // its word part
    // Where one stands at the cut (a's end or b's start): a holds an odd number of straight
    // quotes, and of backquotes, which set off code in technical prose.
    bool openStraightQuote = false;
    bool openBackquote = false;
    bool leftEndsOpening = false;    // a ends with a bracket, or a quote or backquote it opens
    bool rightIsWord = false;        // b's first character is a word character
    bool leftEndsWord = false;       // a's last character is one
    // a ends with a closing bracket or quote; looked for only where a's last character is no
    // word character, as no rule asks otherwise.
    bool leftEndsClosing = false;
    bool rightClosing = false;       // b starts with closing punctuation
    Encoding encoding = Encoding::Cp949;  // of the pieces

    // Worked out from the pieces when a rule first asks, then kept.
    bool rightParticle();  // the right piece is a particle or ending
    bool rightLieul();     // it starts with a syllable whose first sound is ㄹ
    // The pieces' lengths in characters, counted no further than a little past the longest
    // length the rules ask about (decideWords sets it from its tuning; in full until then).
    std::size_t countCharsTo = std::size_t(-1);
    std::size_t leftChars();
    std::size_t rightChars();

    // Each asked once, then kept: whether the file uses the piece whole.
    bool leftWhole();
    bool rightWhole();
    bool joinedWhole();
    bool stemInFile();  // a whole word of the file starts with left and right's first character
    // The dictionary's answers.
    bool knowsJoined();
    bool knowsLeft();
    bool knowsRight();
    // A reading as two words: each side whole in the file, or a word of two characters or
    // more to the dictionary.
    bool twoWords();
    // How often the two characters at the cut stand together, and one blank apart.
    std::uint32_t pairsInside();
    std::uint32_t pairsAcross();

    // What was asked, for --explain.
    struct Asked {
        std::optional<bool> leftWhole, rightWhole, joinedWhole, stem, knowsJoined, knowsLeft, knowsRight;
        std::optional<std::uint32_t> inside, across;
    };
    const Asked& asked() const { return asked_; }

protected:
    enum class Piece : std::uint8_t { Left, Right, Joined };
    virtual bool whole(Piece piece) = 0;
    virtual bool stem() = 0;  // left and right's first character
    virtual bool knows(Piece piece) = 0;
    virtual std::pair<std::uint32_t, std::uint32_t> pairs() = 0;

private:
    void askPairs();
    std::size_t charsOf(std::string_view piece) const;
    Asked asked_;
    std::optional<bool> particle_;
    std::optional<bool> lieul_;
    std::optional<std::size_t> leftChars_;
    std::optional<std::size_t> rightChars_;
};

struct BreakDecision {
    Join join = Join::Paragraph;
    RuleId rule = RuleId::BlankLine;  // the line rule, or the word rule for a word-level one
    float confidence = 1;
    bool uncertain(const Tuning& tuning) const { return confidence < tuning.reviewBelow; }
};

// The line-level table: WordLevel when the words must decide. A file's style picks the rules
// it tries once, so a line break asks only those.
class LineRules {
public:
    static constexpr std::size_t kMaxRules = 32;
    explicit LineRules(const WrapStyle& style);
    BreakDecision decide(const BreakEvidence& e) const;

private:
    WrapStyle style_;
    std::uint32_t tried_ = 0;  // a bit for each row of the table the style tries
};
// The word-level table.
BreakDecision decideWords(WordEvidence& e, const Tuning& tuning);

}  // namespace quill
