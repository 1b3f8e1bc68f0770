// The window's side of the cut file (cutfile.h): the words the cut-aware mode needs to join
// it, standing in for the 56 MB system dictionary, and the result they give.
#pragma once

#include "smart/dictionary.h"
#include "platform/codepage.h"

#include <QByteArray>

#include <string_view>

namespace testsupport {

// kCutDropped joined by the cut-aware mode under the window's defaults, with CutWords.
inline const QByteArray kCutJoined(
    "마을 사람들은 조용히 문을 닫았다. 그는 다시 길을 떠났다.\r\n\r\n"
    "그는 한참 조용히 살피는 척했다. 그날 밤에 눈을 떴다.\r\n\r\n"
    "조용히, 주위를 놓을 놈들이 아니었다. 우리 마을 아이는 다시 떠났다.\r\n");

// The words of the cut file, asked in either encoding.
class CutWords final : public quill::Dictionary {
public:
    bool isWord(std::string_view word, quill::Encoding encoding) const override
    {
        if (encoding == quill::Encoding::Utf8)
            return list_.isWord(word, encoding);
        const QByteArray utf8 = platform::fromCodePage(QByteArray(word.data(), qsizetype(word.size()))).toUtf8();
        return list_.isWord(std::string_view(utf8.constData(), std::size_t(utf8.size())), quill::Encoding::Utf8);
    }

private:
    const quill::WordList list_{"조용히", "문을", "살피는", "놓을", "놈들이", "다시", "떠났다"};
};

}  // namespace testsupport
