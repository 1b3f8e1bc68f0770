// What a simple save of a file with these bytes writes: the load rules, then the
// pass-by-pass engine into the result the window keeps. The oracle of the tests that
// convert real files.
#pragma once

#include "convert/convert.h"
#include "rules/reference.h"
#include "files/result.h"
#include "text/loadrules.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

namespace testsupport {

inline quill::Written referenceInto(std::string_view source, const quill::Options& options,
                                    char* out, const quill::ProgressFn& progress)
{
    const quill::Conversion run = quill::reference::convert(source, options, progress);
    std::memcpy(out, run.result.data(), run.result.size());
    return {run.refusal, run.result.size()};
}

// The result pane's bytes after converting the loaded text with the pass-by-pass engine.
inline files::Result referenceResult(std::string_view loaded, const quill::Options& options = {})
{
    return files::convertResult(loaded, options, {}, referenceInto);
}

inline QByteArray expectedSave(const QByteArray& raw, const quill::Options& options = {})
{
    const std::string loaded = text::applyLoadRules(std::string_view(raw.constData(), raw.size()));
    const files::Result run = referenceResult(loaded, options);
    EXPECT_TRUE(run.ok()) << "the text is refused: nothing would be saved";
    return run.text;
}

}  // namespace testsupport
