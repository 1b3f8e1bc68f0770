// The drop target's name collection on any filter, names and link text.
// Input: one byte of switches (1 AllExt, 2 disabled, 4 no file list, 8 a link), then UTF-8
// text in up to three parts split by 0x1F: filter entries, names and the link, entries and
// names split by LF.
// Checked against a plain restatement of the rules: every name is taken exactly when it
// passes, in the data's order, the link last, the accepted flag set exactly when something
// was taken, and the drop handler gets the same list.
#include "dragdrop/bkdrag.h"
#include "tests/support/fakedragdata.h"

#include <QStringList>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

QString upper(const QString& s)
{
    QString out;
    for (QChar c : s)
        out += (c.unicode() >= 'a' && c.unicode() <= 'z') ? QChar(c.unicode() - 32) : c;
    return out;
}

bool passes(const TBK_Drag& drag, const QString& name)
{
    if (drag.AllExt)
        return true;
    QString extension;
    for (QChar c : upper(name)) {
        if (c == u'.')
            extension = QStringLiteral(".");
        else if (c == u'/')
            extension.clear();
        else if (!extension.isEmpty())
            extension += c;
    }
    for (const QString& entry : drag.Filter())
        if (!extension.isEmpty() && extension == "." + entry)
            return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t flags = bytes[0];
    const QStringList parts =
        QString::fromUtf8(reinterpret_cast<const char*>(bytes + 1), qsizetype(size - 1)).split(u'\x1f');
    const QStringList entries = parts.value(0).split(u'\n');
    const QStringList names = parts.value(1).split(u'\n');

    TBK_Drag drag;
    drag.AllExt = flags & 1;
    drag.Enabled = !(flags & 2);
    drag.setFilter(entries);
    int nonEmpty = 0;
    for (const QString& e : entries)
        nonEmpty += e.isEmpty() ? 0 : 1;
    check(drag.Filter().size() == nonEmpty);
    for (const QString& entry : drag.Filter())
        check(!entry.isEmpty() && entry == upper(entry));

    testsupport::FakeDragData data;
    if (!(flags & 4))
        data.files = names;
    if (flags & 8)
        data.url = parts.value(2);

    QStringList expected;
    if (data.files)
        for (const QString& name : *data.files)
            if (passes(drag, name))
                expected << name;
    if (data.url && !data.url->isEmpty())
        expected << *data.url;

    QStringList dropped;
    int drops = 0;
    drag.OnDragDropFile = [&](QObject* sender, const QStringList& files) {
        check(sender == &drag);
        ++drops;
        dropped = files;
    };
    TDropTarget target(&drag, nullptr);
    DropEffect effect = DropEffect::None;
    const DragAnswer entered = target.DragEnter(data, effect);
    if (!drag.Enabled) {
        check(entered == DragAnswer::Refused && effect == DropEffect::None && target.files().isEmpty());
        check(target.Drop(data, effect) == DragAnswer::Refused && drops == 0);
        return 0;
    }
    check(target.files() == expected);
    check(target.accepted() == !expected.isEmpty());
    check((entered == DragAnswer::Accepted) == target.accepted());
    check(effect == (target.accepted() ? DropEffect::Copy : DropEffect::None));
    check(target.DragOver(effect) == entered);

    const DragAnswer droppedAnswer = target.Drop(data, effect);
    check(droppedAnswer == entered);
    check(drops == (expected.isEmpty() ? 0 : 1));
    check(dropped == (expected.isEmpty() ? QStringList() : expected));
    check(target.DragLeave() == DragAnswer::Accepted && !target.accepted());
    check(target.files() == expected);
    return 0;
}
