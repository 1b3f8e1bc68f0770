// The window's side of the cut file (cutfile.h): the words the cut-aware mode needs to join
// it, standing in for the 56 MB system dictionary, and the result they give.
#pragma once

#include "testkit/wordlist.h"
#include "testkit/wrapgen.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace testsupport {

// kCutDropped joined by the cut-aware mode under the window's defaults, with CutWords.
inline constexpr std::string_view kCutJoined =
    "마을 사람들은 조용히 문을 닫았다. 그는 다시 길을 떠났다.\r\n\r\n"
    "그는 한참 조용히 살피는 척했다. 그날 밤에 눈을 떴다.\r\n\r\n"
    "조용히, 주위를 놓을 놈들이 아니었다. 우리 마을 아이는 다시 떠났다.\r\n";

// The words of the cut file, asked in either encoding.
class CutWords final : public quill::Dictionary {
public:
    bool isWord(std::string_view word, quill::Encoding encoding) const override
    {
        if (encoding == quill::Encoding::Utf8)
            return list_.isWord(word, encoding);
        try {
            return list_.isWord(wrapgen::toUtf8(word), quill::Encoding::Utf8);
        } catch (const std::runtime_error&) {
            return false;  // no code page 949 text, so none of the words
        }
    }

private:
    const testkit::WordList list_{"조용히", "문을", "살피는", "놓을", "놈들이", "다시", "떠났다"};
};

}  // namespace testsupport
