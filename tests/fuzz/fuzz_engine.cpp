// The fast engine, returning its result or writing it into a buffer, against the pass-by-pass
// one on any bytes and options: the same refusal, result and progress calls.
//
// Input: one byte of switches, then the line-end and the line-start characters, each as a
// set description, then the source text. A set description is one byte: 0xFF for the default
// set, else the number of characters (mod 8), each as a length byte (mod 4) and its bytes.
#include "tests/support/enginediff.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

class Reader {
public:
    explicit Reader(std::string_view data) : data_(data) {}

    unsigned char byte()
    {
        if (data_.empty())
            return 0;
        const auto b = static_cast<unsigned char>(data_.front());
        data_.remove_prefix(1);
        return b;
    }

    quill::CharSet charSet(const quill::CharSet& defaults)
    {
        const unsigned char head = byte();
        if (head == 0xFF)
            return defaults;
        quill::CharSet set;
        for (int n = head % 8; n > 0; --n) {
            const std::size_t len = std::min<std::size_t>(byte() % 4, data_.size());
            set.emplace_back(data_.substr(0, len));
            data_.remove_prefix(len);
        }
        return set;
    }

    std::string_view rest() const { return data_; }

private:
    std::string_view data_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in(std::string_view(reinterpret_cast<const char*>(data), size));
    quill::Options o = testsupport::optionsFromSwitches(in.byte());
    o.lineEnd = in.charSet(quill::defaultLineEnd());
    o.lineStart = in.charSet(quill::defaultLineStart());
    if (!testsupport::engineDifference(std::string(in.rest()), o).empty())
        std::abort();
    return 0;
}
