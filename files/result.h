// What a conversion leaves behind: the bytes the result pane keeps and both saves write.
#pragma once

#include "convert/convert.h"
#include "convert/reading.h"
#include "convert/textconvert.h"

#include <QByteArray>

#include <string_view>

namespace files {

struct Result {
    quill::Refusal refusal = quill::Refusal::None;
    QByteArray text;  // the engine's result and one CR LF; empty when refused
    bool ok() const { return refusal == quill::Refusal::None; }
};

// Writes a conversion's result into `out`, which has room for quill::resultCapacity() bytes.
using Engine = quill::Written (*)(std::string_view source, const quill::Options& options,
                                  char* out, const quill::ProgressFn& progress);

// Converts the source under the options into the buffer the result pane will keep: the
// engine writes straight into it, so a novel is never copied, and the final CR LF follows.
// Tests hand in the pass-by-pass engine as their oracle.
Result convertResult(std::string_view source, const quill::Options& options,
                     const quill::ProgressFn& progress = {}, Engine engine = quill::convertInto);

// As convertResult for a text in either encoding, in the cut-aware mode when asked: code page
// 949 under the rules goes the same way as convertResult, byte for byte.
Result convertTextResult(std::string_view source, const quill::Options& options,
                         const quill::TextOptions& text, const quill::ProgressFn& progress = {});

// The same for a reading made ahead, which keeps what the conversion found (the wrap, the
// breaks) for the other views of the file.
Result convertTextResult(quill::Reading& reading, const quill::ProgressFn& progress = {});

}  // namespace files
