// Code page 949's one rule for splitting bytes into characters. Plain C++, no Qt.
#pragma once

#include "text/charclass.h"

namespace text {

constexpr bool isLeadByte(unsigned char b)
{
    return quill::isCp949LeadByte(b);
}

}  // namespace text
