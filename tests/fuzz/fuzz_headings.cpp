// The look of one line on any bytes, read as UTF-8, as code page 949 and as the line itself
// suggests: what it says of the line holds together, and its heading is a part of the line.
#include "structure/headings.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void check(std::string_view line, quill::Encoding encoding)
{
    const quill::LineLook look = quill::lookOfLine(line, encoding);
    const bool heading = look.shape == quill::LineShape::Heading;
    if (heading != (look.form != quill::HeadingForm::None))
        std::abort();
    if (look.number < -1 || look.number > 999999)  // at most six digits make a number
        std::abort();
    if (!heading) {
        if (!look.text.empty() || look.number != -1 || look.unit != quill::NumberUnit::None)
            std::abort();
        return;
    }
    if (look.text.empty() || look.text.size() > quill::kHeadingMaxChars * 4)
        std::abort();
    if (look.text.data() < line.data() || look.text.data() + look.text.size() > line.data() + line.size())
        std::abort();
    const bool numbered = look.form == quill::HeadingForm::Numbered;
    if (numbered != (look.unit != quill::NumberUnit::None) || (numbered && look.number < 0))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    for (const quill::Encoding encoding : {quill::Encoding::Utf8, quill::Encoding::Cp949, quill::Encoding::Auto})
        check(line, encoding);
    return 0;
}
