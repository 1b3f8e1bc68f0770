// Drag data that hands out what a test puts in and counts how often it was read.
#pragma once

#include "dragdrop/dragdata.h"

namespace testsupport {

struct FakeDragData final : dragdrop::DragData {
    std::optional<QStringList> files;
    std::optional<QString> url;
    mutable int reads = 0;

    std::optional<QStringList> fileList() const override
    {
        ++reads;
        return files;
    }
    std::optional<QString> text(const QString& format) const override
    {
        ++reads;
        if (format == QStringView(dragdrop::UrlFormat))
            return url;
        return std::nullopt;
    }
};

}  // namespace testsupport
