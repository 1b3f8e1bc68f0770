#include "dragdrop/bkdrag.h"

#include "dragdrop/dragdata.h"
#include "platform/guard.h"
#include "platform/paths.h"
#include "dragdrop/qtbinding.h"

#include <QWidget>

namespace {

// a to z upper-cased, every other character kept.
QString upperAscii(QString text)
{
    for (QChar& c : text)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return text;
}

}  // namespace

TBK_Drag::TBK_Drag(QObject* owner) : QObject(owner) {}

TBK_Drag::~TBK_Drag()
{
    for (const QPointer<QWidget>& window : windows_)
        if (window)
            dragdrop::revokeDropTarget(window);
}

void TBK_Drag::setFilter(const QStringList& filter)
{
    filter_.clear();
    for (const QString& entry : filter)
        if (!entry.isEmpty())
            filter_ << upperAscii(entry);
}

void TBK_Drag::RegisterWindow(QWidget* window)
{
    if (!window)
        return;
    if (!windows_.contains(window))
        windows_ << window;
    dragdrop::registerDropTarget(window, std::make_unique<TDropTarget>(this, window));
}

QList<QWidget*> TBK_Drag::registeredWindows() const
{
    QList<QWidget*> list;
    for (const QPointer<QWidget>& window : windows_)
        if (window)
            list << window;
    return list;
}

TDropTarget::TDropTarget(TBK_Drag* owner, QWidget* window) : owner_(owner), window_(window) {}

void TDropTarget::CollectFiles(const dragdrop::DragData& data)
{
    accepted_ = false;
    files_.clear();
    if (const auto names = data.fileList()) {
        for (const QString& name : *names) {
            if (AcceptsName(upperAscii(name))) {
                accepted_ = true;
                files_ << name;
            }
        }
    }
    const auto url = data.text(QString::fromUtf16(dragdrop::UrlFormat));
    if (url && !url->isEmpty()) {
        accepted_ = true;
        files_ << *url;
    }
}

bool TDropTarget::AcceptsName(const QString& upperName) const
{
    if (owner_->AllExt)
        return true;
    if (owner_->Filter().isEmpty())
        return false;
    // The extension is the file name's, so a dot in a folder name does not count.
    const QString name = platform::fileNameOf(upperName);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    const QStringView extension = QStringView(name).mid(dot + 1);
    for (const QString& entry : owner_->Filter())
        if (extension == entry)
            return true;
    return false;
}

bool TDropTarget::takeData(const dragdrop::DragData& data, DropEffect& effect)
{
    effect = DropEffect::None;
    if (!owner_->Enabled)
        return false;
    CollectFiles(data);
    if (!accepted_)
        return false;
    effect = DropEffect::Copy;
    return true;
}

DragAnswer TDropTarget::DragEnter(const dragdrop::DragData& data, DropEffect& effect)
{
    if (!takeData(data, effect))
        return DragAnswer::Refused;
    if (owner_->OnDragEnterFile)
        platform::guarded(window_, [&] { owner_->OnDragEnterFile(owner_, files_); });
    return DragAnswer::Accepted;
}

DragAnswer TDropTarget::DragOver(DropEffect& effect)
{
    effect = DropEffect::None;
    if (!owner_->Enabled || !accepted_)
        return DragAnswer::Refused;
    effect = DropEffect::Copy;
    if (owner_->OnDragOverFile)
        platform::guarded(window_, [&] { owner_->OnDragOverFile(owner_, files_); });
    return DragAnswer::Accepted;
}

DragAnswer TDropTarget::DragLeave()
{
    accepted_ = false;
    if (owner_->Enabled && owner_->OnDragLeaveFile)
        platform::guarded(window_, [&] { owner_->OnDragLeaveFile(owner_); });
    return DragAnswer::Accepted;
}

DragAnswer TDropTarget::Drop(const dragdrop::DragData& data, DropEffect& effect)
{
    if (!takeData(data, effect))
        return DragAnswer::Refused;
    if (owner_->OnDragDropFile) {
        // The handler may run a long batch that lets another drag refill files_, or close
        // the window and with it this target: it gets its own list, and nothing of this
        // object is touched after the call.
        const TDragFileEvent handler = owner_->OnDragDropFile;
        TBK_Drag* const sender = owner_;
        const QStringList files = files_;
        platform::guarded(window_, [&] { handler(sender, files); });
    }
    return DragAnswer::Accepted;
}
