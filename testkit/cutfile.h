// A small file cut at 20 columns with the blank at each cut dropped, in UTF-8: "살|피는" is
// one word cut, "놓을|놈들이" two words whose blank went.
#pragma once

#include <string_view>

namespace testsupport {

inline constexpr std::string_view kCutDropped =
    "마을 사람들은 조용히\r\n"
    "문을 닫았다. 그는 다\r\n"
    "시 길을 떠났다.\r\n"
    "그는 한참 조용히 살\r\n"
    "피는 척했다. 그날 밤\r\n"
    "에 눈을 떴다.\r\n"
    "조용히, 주위를 놓을\r\n"
    "놈들이 아니었다. 우\r\n"
    "리 마을 아이는 다시\r\n"
    "떠났다.\r\n";

}  // namespace testsupport
