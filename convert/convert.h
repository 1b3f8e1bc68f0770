// The engine as the rest of the program sees it: the window's rules with their options, the
// encodings, and the conversion of a text in either encoding. Plain C++ with no Qt.
#pragma once

#include "rules/rules.h"
#include "text/encoding.h"
