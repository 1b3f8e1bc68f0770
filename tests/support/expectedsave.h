// What a simple save of a file with these bytes writes: the load rules, then the
// pass-by-pass engine, then the CR LF the result pane adds. The oracle of the tests that
// convert real files.
#pragma once

#include "convert/convert.h"
#include "text/loadrules.h"
#include "convert/reference.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace testsupport {

inline QByteArray expectedSave(const QByteArray& raw, const quill::Options& options = {})
{
    const std::string text = text::applyLoadRules(std::string_view(raw.constData(), raw.size()));
    const quill::Conversion run = quill::reference::convert(text, options);
    EXPECT_TRUE(run.ok()) << "the text is refused: nothing would be saved";
    if (!run.ok())
        return {};
    return QByteArray::fromStdString(run.result) + "\r\n";
}

}  // namespace testsupport
