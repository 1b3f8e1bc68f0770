/*
 * Builds text from random picks out of a fixed word list until it holds exactly the number of
 * bytes asked for. A chapter loop makes paragraphs, each paragraph is cut into short lines, and
 * one function appends every line and stops at the limit. The words are turned into code page 949
 * first, so lengths and cuts count code page 949 bytes. One random generator feeds all choices in
 * turn, so adding or moving a draw changes the text after it.
 */
#include "testkit/novelgen.h"

#include "testkit/wrapgen.h"

#include <random>
#include <vector>

namespace testkit {
namespace {

std::vector<std::string> encoded(std::initializer_list<const char*> words)
{
    std::vector<std::string> out;
    for (const char* w : words)
        out.push_back(wrapgen::toCp949(w));
    return out;
}

struct Vocabulary {
    std::vector<std::string> nouns = encoded({
        "민호는", "서연이", "그녀는", "그는", "바다가", "항구의", "등대", "편지를", "창문 너머로",
        "빗소리가", "골목에서", "사람들은", "선생님께서", "아이가", "하늘이", "바람이", "기억이",
        "마을 사람들", "검은 외투를", "낡은 책상 위에", "불빛이", "목소리는", "그날 밤", "오래된 사진",
        "시장 어귀에", "두 사람은", "소문이", "대답 대신", "발자국이", "문 앞에서", "눈빛이"});
    std::vector<std::string> middles = encoded({
        "천천히", "갑자기", "조용히", "아무 말 없이", "한참 동안", "다시", "끝내", "이미", "겨우",
        "몰래", "분명히", "어쩐지", "마치 꿈처럼", "언제나처럼", "처음으로", "조금씩"});
    std::vector<std::string> verbs = encoded({
        "걸어갔다", "바라보았다", "웃었다", "말했다", "멈춰 섰다", "고개를 끄덕였다", "숨을 골랐다",
        "돌아섰다", "기다렸다", "떠올렸다", "사라졌다", "흔들렸다", "대답하지 않았다", "문을 열었다",
        "손을 내밀었다", "한숨을 쉬었다", "눈을 감았다", "알고 있었다"});
    std::vector<std::string> sayings = encoded({
        "정말 괜찮은 거야", "어디 가는 길이야", "늦었잖아", "내일 다시 오자", "그건 내 잘못이 아니야",
        "조금만 더 기다려 줘", "누가 그런 말을 했어", "같이 가자", "모르는 척해도 돼",
        "그때 그 약속 기억나", "이번이 마지막이야"});
    // Parallel to closers: closers[q] ends what quotes[q] opens, so both lists must keep one order
    // and length. The straight quote stands twice to be picked two times in five.
    std::vector<std::string> quotes = encoded({"\"", "\"", "“", "「", "'"});
    std::vector<std::string> closers = encoded({"\"", "\"", "”", "」", "'"});
    std::vector<std::string> enders = encoded({".", ".", ".", "...", "!", "?", "……"});
    std::string chapter = encoded({"제"})[0];
    std::string chapterEnd = encoded({"화"})[0];
    std::string wideSpace = encoded({"\u3000"})[0];
    std::string sceneBreak = "* * *";
};

class Writer {
public:
    Writer(std::size_t bytes, std::uint32_t seed) : limit_(bytes), random_(seed) { text_.reserve(bytes); }

    std::string run()
    {
        int chapter = 1;
        while (!full()) {
            line(v_.chapter + " " + std::to_string(chapter++) + v_.chapterEnd);
            blankLines(2);
            const int paragraphs = 40 + pick(160);
            for (int p = 0; p < paragraphs && !full(); ++p) {
                paragraph();
                // The second draw happens only when the first is 6 or more: about 60% of the gaps
                // have no blank line, 28% one and 12% two.
                blankLines(pick(10) < 6 ? 0 : pick(10) < 7 ? 1 : 2);
            }
            if (!full()) {
                line(v_.sceneBreak);
                blankLines(2);
            }
        }
        // A member is not moved on return by itself; the text is given away here, so a Writer
        // serves one run.
        return std::move(text_);
    }

private:
    int pick(int n) { return int(random_() % std::uint32_t(n)); }
    const std::string& any(const std::vector<std::string>& words) { return words[pick(int(words.size()))]; }
    bool full() const { return text_.size() >= limit_; }

    std::string sentence()
    {
        std::string s = any(v_.nouns) + " ";
        if (pick(2))
            s += any(v_.middles) + " ";
        if (pick(8) == 0)
            s += std::to_string(1 + pick(12)) + " ";
        return s + any(v_.verbs) + any(v_.enders);
    }

    void paragraph()
    {
        std::string p;
        if (pick(4) == 0) {
            const int q = pick(int(v_.quotes.size()));
            p = v_.quotes[q] + any(v_.sayings) + any(v_.enders) + v_.closers[q];
        } else {
            const int indent = pick(10);
            p = indent < 2 ? std::string(std::size_t(indent) + 1, ' ') : indent == 2 ? v_.wideSpace : "";
            for (int n = 1 + pick(6); n > 0; --n)
                p += sentence() + (n > 1 ? " " : "");
        }
        wrap(p);
    }

    // Hard wrap at a width in bytes, anywhere on a character boundary: mid-word, mid-sentence.
    void wrap(const std::string& p)
    {
        const std::size_t width = 56 + std::size_t(pick(24));
        std::size_t start = 0;
        while (start < p.size()) {
            std::size_t end = start;
            // A byte from 0x81 up leads a two-byte character, which is taken whole, so a line can
            // pass the width by one: at width 57, 28 Hangul make 56 bytes and the next gives 58.
            while (end < p.size() && end - start < width)
                end += static_cast<unsigned char>(p[end]) >= 0x81 ? 2 : 1;
            std::string piece = p.substr(start, end - start);
            // Only continuation lines get a stray indent, as the first carries the paragraph's
            // own. These blanks and the trailing ones come on top of the width.
            if (start > 0 && pick(12) == 0)
                piece = (pick(3) == 0 ? "\t" : std::string(std::size_t(1 + pick(3)), ' ')) + piece;
            if (pick(8) == 0)
                piece.append(std::size_t(1 + pick(3)), ' ');
            line(piece);
            start = end;
        }
    }

    void blankLines(int n)
    {
        for (; n > 0; --n)
            line(pick(6) == 0 ? " " : "");
    }

    // Whole lines while they fit; the last one is cut on a character boundary so that the
    // text has exactly the size asked for.
    void line(const std::string& s)
    {
        // Neither branch adds more than the room, so this cannot wrap below zero. At 0 nothing is
        // appended, and callers may finish their loops after the limit is reached.
        const std::size_t room = limit_ - text_.size();
        if (s.size() + 2 <= room) {
            text_ += s;
            text_ += "\r\n";
            return;
        }
        std::size_t end = 0;
        while (end < s.size()) {
            const std::size_t next = end + (static_cast<unsigned char>(s[end]) >= 0x81 ? 2 : 1);
            if (next > room)
                break;
            end = next;
        }
        text_.append(s, 0, end);
        // Dots fill what the cut leaves: three Hangul with 5 bytes of room give 4 bytes of text
        // and one dot. A line that fits without its CR LF is padded the same way.
        text_.append(room - end, '.');
    }

    Vocabulary v_;
    std::size_t limit_;
    std::mt19937 random_;
    std::string text_;
};

}  // namespace

std::string generateNovel(std::size_t bytes, std::uint32_t seed)
{
    return Writer(bytes, seed).run();
}

}  // namespace testkit
