// A generated hard-wrapped web novel with numbered chapters ("N화", "제N화 제목", "N화. 제목")
// and prose that mentions chapters and counts ("3화보다", "10장의", a wrapped line that
// starts with "12화 -"): the traps of chapter detection, with the true headings known.
// UTF-8 with CR LF line breaks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace testkit {

struct ChapterNovel {
    std::string text;
    std::vector<std::string> headings;    // as they stand in the text, in order
    std::vector<std::size_t> headingLines;  // 0-based
};

namespace chapternovel {

inline const std::vector<std::string>& words()
{
    static const std::vector<std::string> w = {
        "민호는", "서연이", "그녀는", "그는", "바다가", "항구의", "등대", "편지를", "창문 너머로",
        "빗소리가", "골목에서", "사람들은", "천천히", "갑자기", "조용히", "아무 말 없이", "한참 동안",
        "걸어갔다.", "바라보았다.", "웃었다.", "말했다.", "멈춰 섰다.", "고개를 끄덕였다.",
        "숨을 골랐다.", "돌아섰다.", "기다렸다!", "떠올렸다…", "사라졌다?", "흔들렸다.", "오래된 사진"};
    return w;
}

inline const std::vector<std::string>& titles()
{
    static const std::vector<std::string> t = {"혈식", "돌아온 자", "동백꽃", "항구의 밤", "첫 번째 약속",
                                               "그날의 편지", "바람이 분다", "귀환", "마지막 등대"};
    return t;
}

}  // namespace chapternovel

// `chapters` chapters of about `bytesPerChapter` bytes each. The same seed gives the same text.
inline ChapterNovel generateChapterNovel(std::size_t chapters, std::size_t bytesPerChapter,
                                         std::uint32_t seed = 19)
{
    std::mt19937 random(seed);
    const auto pick = [&](std::size_t n) { return std::size_t(random() % std::uint32_t(n)); };
    ChapterNovel novel;
    std::string& text = novel.text;
    text.reserve(chapters * (bytesPerChapter + 200));
    std::size_t lines = 0;
    const auto line = [&](const std::string& s) {
        text += s;
        text += "\r\n";
        ++lines;
    };
    // Hard wrap at a width in bytes on a character boundary, mid-word.
    const auto wrap = [&](const std::string& p, std::size_t width) {
        std::size_t start = 0;
        while (start < p.size()) {
            std::size_t end = start;
            while (end < p.size() && end - start < width) {
                const auto c = static_cast<unsigned char>(p[end]);
                end += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            }
            if (end < p.size() && p[end] == ' ')
                ++end;  // the blank at a cut stays at the line's end, as word wrap leaves it
            line(p.substr(start, end - start));
            start = end;
        }
    };
    const auto sentence = [&] {
        std::string s;
        for (std::size_t n = 3 + pick(5); n > 0; --n)
            s += chapternovel::words()[pick(chapternovel::words().size())] + (n > 1 ? " " : "");
        return s;
    };

    line("미리 만든 연재소설");
    line("");
    for (std::size_t c = 1; c <= chapters; ++c) {
        const std::string& title = chapternovel::titles()[pick(chapternovel::titles().size())];
        const std::size_t form = pick(4);
        const std::string heading = form == 0 ? std::to_string(c) + "화"
                                    : form == 1 ? "제" + std::to_string(c) + "화 " + title
                                    : form == 2 ? std::to_string(c) + "화. " + title
                                                : std::to_string(c) + "화 - " + title;
        line("");
        novel.headingLines.push_back(lines);
        novel.headings.push_back(heading);
        line(heading);
        line("");
        const std::size_t start = text.size();
        while (text.size() - start < bytesPerChapter) {
            std::string p = (pick(3) == 0 ? "  " : "") + sentence();
            switch (pick(12)) {
            case 0:  // a line that starts with a chapter and a particle
                p = std::to_string(1 + pick(c)) + "화보다 " + p;
                break;
            case 1:
                p = std::to_string(2 + pick(20)) + "장의 종이를 넘기며 " + p;
                break;
            case 2:
                p += " 사진 " + std::to_string(2 + pick(20)) + "장";
                break;
            case 3: {
                // A paragraph wrapped so that a line begins with a chapter-like mention.
                wrap("그는 지난 이야기를 떠올리며 이렇게 적었다.", 200);
                p = std::to_string(1 + pick(c + 5)) + "화 - " + p + " " + sentence() + " " + sentence() + " " + sentence();
                break;
            }
            case 4:
                p = "\"" + std::to_string(1 + pick(c)) + "화 봤어? 제" + std::to_string(2 + pick(9)) + "장 말이야.\"";
                break;
            default:
                break;
            }
            wrap(p, 56 + pick(24));
            if (pick(25) == 0) {
                line("");
                line("* * *");
                line("");
            } else if (pick(3) == 0) {
                line("");
            }
        }
    }
    return novel;
}

}  // namespace testkit
