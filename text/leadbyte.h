// Code page 949's one rule for splitting bytes into characters. Plain C++, no Qt.
#pragma once

namespace text {

// A byte 81 to FE leads a two-byte character: it takes the next byte along, whatever it is.
constexpr bool isLeadByte(unsigned char b)
{
    return b >= 0x81 && b <= 0xFE;
}

}  // namespace text
