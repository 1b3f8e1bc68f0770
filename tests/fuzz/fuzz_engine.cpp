// The fast engine, returning its result or writing it into a buffer, against the pass-by-pass
// one on any bytes and options: the same refusal, result and progress calls.
//
// Input: one byte of switches, then the line-end and the line-start characters, each as a
// set description, then the source text. A set description is one byte: 0xFF for the default
// set, else the number of characters (mod 8), each as a length byte (mod 4) and its bytes.
#include "tests/fuzz/fuzzinput.h"
#include "tests/support/enginediff.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzkit::Input in(std::string_view(reinterpret_cast<const char*>(data), size));
    quill::Options o = testsupport::optionsFromSwitches(in.byte());
    o.lineEnd = in.charSet(quill::defaultLineEnd());
    o.lineStart = in.charSet(quill::defaultLineStart());
    if (!testsupport::engineDifference(std::string(in.rest()), o).empty())
        std::abort();
    return 0;
}
