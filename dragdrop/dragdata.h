// What the drop target reads of dragged data: the file list and text by format name.
// MimeDragData maps Qt's QMimeData onto it; tests use a fake.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QMimeData;

namespace dragdrop {

// The format of a dragged web link's text.
inline constexpr char16_t UrlFormat[] = u"UniformResourceLocator";

class DragData {
public:
    virtual ~DragData() = default;
    // The dragged file names in the data's order, or nothing when the data carries no file list.
    virtual std::optional<QStringList> fileList() const = 0;
    // The text of the named format, or nothing when the data does not offer it.
    virtual std::optional<QString> text(const QString& format) const = 0;
};

class MimeDragData final : public DragData {
public:
    explicit MimeDragData(const QMimeData* mime) : mime_(mime) {}

    // The local files among the URLs, each as a native full path.
    std::optional<QStringList> fileList() const override;
    // The platform's own format where it offers it (Windows); for UrlFormat otherwise the
    // first dragged URL that is no local file, as browsers on Linux send a link.
    std::optional<QString> text(const QString& format) const override;

private:
    const QMimeData* mime_;
};

}  // namespace dragdrop
