// The engine as the rest of the program sees it: the window's rules with their options, the
// encodings, the dictionary interface the cut-aware mode asks and the look of a line. The
// conversion of a text in either encoding is convert/textconvert.h, a file's one reading with
// its chapters convert/reading.h. Plain C++ with no Qt.
#pragma once

#include "rules/rules.h"
#include "smart/dictionary.h"
#include "structure/headings.h"
#include "text/encoding.h"
