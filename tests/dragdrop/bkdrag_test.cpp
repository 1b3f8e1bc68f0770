/*
 * Drives the drag-and-drop component and its per-window drop targets directly, with fake drag data
 * in place of a desktop drag. Entering collects the acceptable names into the target's list and
 * sets its accepted flag; moving over answers from that saved state, dropping reads the data
 * afresh, and leaving clears the flag but not the list. A Recorder hooked to the component's
 * events shows what was raised, in which order and with which names. Exceptions from handlers end
 * up in the shared fake dialogs, so tests that look there reset them first. The last tests
 * register real widgets and destroy window and component in different orders.
 */
#include "dragdrop/bkdrag.h"
#include "tests/support/fakedialogs.h"
#include "tests/support/fakedragdata.h"
#include "dragdrop/qtbinding.h"
#include "platform/usererror.h"

#include <QWidget>
#include <cctype>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>

using testsupport::FakeDragData;
using testsupport::fakeDialogs;

namespace {

// GoogleTest takes only ASCII letters, digits and underscores in a parameter's name, so every
// other character turns into an underscore: "no filter refuses files" becomes
// "no_filter_refuses_files". Labels in one table must still differ after this change, since
// duplicate test names are rejected.
std::string testName(const char* what)
{
    std::string name;
    // The cast matters: std::isalnum is undefined for negative values, which a plain char may hold
    // for bytes past 0x7F.
    for (const char* p = what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

// Leaving out the url means the drag carries no link at all, while an empty QString means a link
// that is present but empty. The cases below need both.
FakeDragData filesData(const QStringList& names, std::optional<QString> url = std::nullopt)
{
    FakeDragData data;
    data.files = names;
    data.url = std::move(url);
    return data;
}

// Records every event the component raises.
struct Recorder {
    struct Call {
        QString event;
        QObject* sender;
        QStringList files;
    };
    // In the order raised, across all four events, so one list shows both what happened and when.
    std::vector<Call> calls;

    // Replaces whatever handlers the component had. The lambdas keep a pointer to this recorder,
    // so it must stay where it is for as long as the component can raise events.
    void attach(TBK_Drag& drag)
    {
        drag.OnDragEnterFile = [this](QObject* s, const QStringList& f) { calls.push_back({"enter", s, f}); };
        drag.OnDragOverFile = [this](QObject* s, const QStringList& f) { calls.push_back({"over", s, f}); };
        // Leaving passes no names, so the entry's list is empty by construction and says nothing
        // about the target's own list.
        drag.OnDragLeaveFile = [this](QObject* s) { calls.push_back({"leave", s, {}}); };
        drag.OnDragDropFile = [this](QObject* s, const QStringList& f) { calls.push_back({"drop", s, f}); };
    }
    // Comparing this list with ASSERT_EQ before indexing calls also proves that the index exists.
    QStringList events() const
    {
        QStringList list;
        for (const Call& c : calls)
            list << c.event;
        return list;
    }
};

TEST(BKDragProperties, StartsAsTheFormExpects)
{
    TBK_Drag drag;
    EXPECT_TRUE(drag.Enabled);
    EXPECT_FALSE(drag.AllExt);
    // A set, not a single value: only copying is offered at the start.
    EXPECT_EQ(drag.SourceDragTypes, TDragTypes{dtCopy});
    EXPECT_TRUE(drag.Filter().isEmpty());
    EXPECT_TRUE(drag.SourceFiles.isEmpty());
    EXPECT_TRUE(drag.registeredWindows().isEmpty());
}

TEST(BKDragProperties, FilterKeepsNonEmptyEntriesWithOnlyAToZUpperCased)
{
    TBK_Drag drag;
    // Three rules in one assignment: the empty entry is dropped, the order stays, and only a to z
    // change. In the last entry m and z are raised while ä, which has an upper case of its own, is
    // left alone.
    drag.setFilter({"txt", "", "Log", QString::fromUtf8("mä한z")});
    EXPECT_EQ(drag.Filter(), QStringList({"TXT", "LOG", QString::fromUtf8("Mä한Z")}));

    drag.setFilter({"doc"});
    EXPECT_EQ(drag.Filter(), QStringList({"DOC"})) << "assigning replaces the old entries";
}

struct CollectCase {
    const char* what;
    bool allExt;
    QStringList filter;
    QStringList names;
    std::optional<QString> url;
    // Used for the answer as well as for the names: an empty list here makes the test expect a
    // refusal from both calls.
    QStringList expected;  // empty: the drag is refused
};

class CollectFiles : public testing::TestWithParam<CollectCase> {};

// The same data goes through entering and dropping, because both must apply the same rules. Each
// row fixes the names, their order and their case.
TEST_P(CollectFiles, EnterAndDropDeliverTheAcceptableNamesInOrder)
{
    const CollectCase& c = GetParam();
    TBK_Drag drag;
    drag.AllExt = c.allExt;
    drag.setFilter(c.filter);
    Recorder rec;
    rec.attach(drag);
    TDropTarget target(&drag, nullptr);
    const FakeDragData data = filesData(c.names, c.url);
    const bool accept = !c.expected.isEmpty();

    // Starts at Copy so that None after a refusal can only have been written by the target.
    DropEffect effect = DropEffect::Copy;
    EXPECT_EQ(target.DragEnter(data, effect), accept ? DragAnswer::Accepted : DragAnswer::Refused);
    EXPECT_EQ(effect, accept ? DropEffect::Copy : DropEffect::None);
    EXPECT_EQ(target.files(), c.expected);
    EXPECT_EQ(target.accepted(), accept);

    // Set back to Copy because a refused enter has just left None in it, which would hide a drop
    // that wrote nothing.
    effect = DropEffect::Copy;
    EXPECT_EQ(target.Drop(data, effect), accept ? DragAnswer::Accepted : DragAnswer::Refused);
    EXPECT_EQ(effect, accept ? DropEffect::Copy : DropEffect::None);
    if (accept) {
        ASSERT_EQ(rec.events(), QStringList({"enter", "drop"}));
        // Index 1 is the drop; the assertion above guarantees two calls.
        EXPECT_EQ(rec.calls[1].files, c.expected);
    } else {
        EXPECT_TRUE(rec.calls.empty()) << "a refused drag raises no event";
    }
}

// Ends in nothing the filters below would match, so its arrival under the filter "TXT" shows that
// a link is not held to the extension filter.
const QString Url = QStringLiteral("https://example.com/novel?id=7");

// The extension is what follows the last dot of the last path part, with either slash as
// separator. So "B.txt.bak" fails a txt filter, "C:\A.TXT\README" has no extension although its
// folder has a dot, and "/home/u/.Log" counts as a log file. Refused names are skipped one by one:
// of 1.txt, 2.doc and 3.txt the first and third remain. Duplicates are kept, and a link comes
// after the files.
INSTANTIATE_TEST_SUITE_P(
    Cases, CollectFiles,
    testing::Values(
        CollectCase{"no filter refuses files", false, {}, {"/a/b.txt", "/a/c"}, std::nullopt, {}},
        CollectCase{"no filter takes a link alone", false, {}, {"/a/b.txt"}, Url, {Url}},
        CollectCase{"a link needs no file list", false, {"TXT"}, {}, Url, {Url}},
        CollectCase{"an empty link adds nothing", true, {}, {}, QString(), {}},
        CollectCase{"filter matches the extension in any case",
                    false,
                    {"txt", "", "Log"},
                    {"C:\\A\\B.txt", "C:\\A\\B.TXT", "C:\\A\\B.txt.bak", "C:\\A\\README",
                     "C:\\A.TXT\\README", "/home/u/run.log", "/home/u/a.txt/README", "/home/u/.Log"},
                    std::nullopt,
                    {"C:\\A\\B.txt", "C:\\A\\B.TXT", "/home/u/run.log", "/home/u/.Log"}},
        CollectCase{"an entry written with its dot matches nothing",
                    false, {".txt"}, {"/a/b.txt", "/a/b..txt", "/a/.txt"}, std::nullopt, {}},
        CollectCase{"AllExt takes folders and bare names in their order and case",
                    true, {"TXT"}, {"/tmp/Dir", "/tmp/README", "/tmp/b.TxT", "/tmp/Dir"}, std::nullopt,
                    {"/tmp/Dir", "/tmp/README", "/tmp/b.TxT", "/tmp/Dir"}},
        CollectCase{"the second of three fails", false, {"txt"}, {"/a/1.txt", "/a/2.doc", "/a/3.txt"},
                    std::nullopt, {"/a/1.txt", "/a/3.txt"}},
        CollectCase{"the link follows the files", true, {}, {"/a/1.txt", "/a/2"}, Url,
                    {"/a/1.txt", "/a/2", Url}},
        CollectCase{"non-ASCII names keep their characters", false, {"txt"},
                    {QString::fromUtf8("/소설/제1권.txt"), QString::fromUtf8("/소설/제2권.텍스트")},
                    std::nullopt, {QString::fromUtf8("/소설/제1권.txt")}}),
    [](const testing::TestParamInfo<CollectCase>& info) { return testName(info.param.what); });

TEST(DropTarget, NamesLongerThanTheWindowsPathLimitArriveWhole)
{
    TBK_Drag drag;
    drag.AllExt = true;
    TDropTarget target(&drag, nullptr);
    // 5 + 300 + 4 = 309 characters, well over the 260 of the classic Windows limit, so a fixed
    // buffer of that size would cut it.
    const QString longName = "/tmp/" + QString(300, u'x') + ".txt";
    DropEffect effect;
    target.DragEnter(filesData({longName}), effect);
    EXPECT_EQ(target.files(), QStringList{longName});
}

TEST(DropTarget, DisabledRefusesWithoutReadingAndLeaveStillClearsTheFlag)
{
    TBK_Drag drag;
    drag.AllExt = true;
    Recorder rec;
    rec.attach(drag);
    TDropTarget target(&drag, nullptr);
    const FakeDragData data = filesData({"/a/1.txt"});
    DropEffect effect;
    // The test needs an accepted drag first: only then is there a flag that the disabled calls
    // could wrongly clear.
    ASSERT_EQ(target.DragEnter(data, effect), DragAnswer::Accepted);
    rec.calls.clear();
    // Entering has already read the data, so the later check compares with this count and not with
    // zero.
    const int readsBefore = data.reads;

    drag.Enabled = false;
    effect = DropEffect::Copy;
    EXPECT_EQ(target.DragEnter(data, effect), DragAnswer::Refused);
    EXPECT_EQ(effect, DropEffect::None);
    EXPECT_EQ(target.DragOver(effect), DragAnswer::Refused);
    EXPECT_EQ(target.Drop(data, effect), DragAnswer::Refused);
    EXPECT_EQ(data.reads, readsBefore) << "a disabled component does not read the data";
    EXPECT_TRUE(target.accepted()) << "refusing while disabled leaves the state alone";

    // Leaving is the one call that still works while disabled: it answers Accepted and clears the
    // flag, yet raises no event. Without it a drag accepted before the switch would stay accepted
    // after the component is enabled again.
    EXPECT_EQ(target.DragLeave(), DragAnswer::Accepted);
    EXPECT_FALSE(target.accepted());
    EXPECT_TRUE(rec.calls.empty());

    // Enabled again so that the refusal below comes from the cleared flag and not from the switch.
    drag.Enabled = true;
    EXPECT_EQ(target.DragOver(effect), DragAnswer::Refused) << "the flag stays cleared";
}

TEST(DropTarget, OverFollowsTheLastEnterWithoutReadingAgain)
{
    TBK_Drag drag;
    drag.setFilter({"txt"});
    Recorder rec;
    rec.attach(drag);
    TDropTarget target(&drag, nullptr);
    DropEffect effect;

    // Kept as a named object because its read count is compared after the move.
    const FakeDragData refused = filesData({"/a/b.doc"});
    target.DragEnter(refused, effect);
    const int reads = refused.reads;
    effect = DropEffect::Copy;
    // Moving over gets no data to look at, so its answer can come only from what the last enter
    // stored. After a refused enter it refuses too, writes None and stays silent.
    EXPECT_EQ(target.DragOver(effect), DragAnswer::Refused);
    EXPECT_EQ(effect, DropEffect::None);
    EXPECT_EQ(refused.reads, reads);
    EXPECT_TRUE(rec.calls.empty());

    target.DragEnter(filesData({"/a/b.txt"}), effect);
    // Starts from None this time, so the Copy expected below must come from the move itself.
    effect = DropEffect::None;
    EXPECT_EQ(target.DragOver(effect), DragAnswer::Accepted);
    EXPECT_EQ(effect, DropEffect::Copy);
    ASSERT_EQ(rec.events(), QStringList({"enter", "over"}));
    // The move hands over the names collected on entering.
    EXPECT_EQ(rec.calls[1].files, QStringList{"/a/b.txt"});
}

TEST(DropTarget, LeaveKeepsTheListButRefusesTheNextOver)
{
    TBK_Drag drag;
    drag.AllExt = true;
    Recorder rec;
    rec.attach(drag);
    TDropTarget target(&drag, nullptr);
    DropEffect effect;
    target.DragEnter(filesData({"/a/1", "/a/2"}), effect);

    EXPECT_EQ(target.DragLeave(), DragAnswer::Accepted);
    // The list outlives the drag, so the names alone do not tell whether a drag is going on; the
    // accepted flag does.
    EXPECT_EQ(target.files(), QStringList({"/a/1", "/a/2"}));
    EXPECT_EQ(target.DragOver(effect), DragAnswer::Refused);
    EXPECT_EQ(rec.events(), QStringList({"enter", "leave"}));
}

// With no filter and AllExt off the file is refused, so no enter event is raised, but leaving
// still is. Handlers must therefore expect a leave without an enter before it.
TEST(DropTarget, LeaveIsRaisedAlsoForARefusedDrag)
{
    TBK_Drag drag;
    Recorder rec;
    rec.attach(drag);
    TDropTarget target(&drag, nullptr);
    DropEffect effect;
    target.DragEnter(filesData({"/a/1.txt"}), effect);
    target.DragLeave();
    EXPECT_EQ(rec.events(), QStringList({"leave"}));
}

TEST(DropTarget, DropReadsTheDataAgain)
{
    TBK_Drag drag;
    drag.AllExt = true;
    Recorder rec;
    rec.attach(drag);
    TDropTarget target(&drag, nullptr);
    DropEffect effect;
    // The two calls get different names, so the drop event shows which data it used: a drop that
    // reused the list from entering would report "/a/entered".
    target.DragEnter(filesData({"/a/entered"}), effect);
    target.Drop(filesData({"/a/dropped"}), effect);
    ASSERT_EQ(rec.events(), QStringList({"enter", "drop"}));
    EXPECT_EQ(rec.calls[1].files, QStringList{"/a/dropped"});
    EXPECT_EQ(target.files(), QStringList{"/a/dropped"}) << "a drop leaves its list in place";
    // A drop does not end the accepted state either; that is left to DragLeave or to the next
    // enter.
    EXPECT_TRUE(target.accepted());
}

// The answers depend on the names and the flag alone, so a component with no handlers assigned
// accepts the drag like any other.
TEST(DropTarget, UnassignedEventsAreSkipped)
{
    TBK_Drag drag;
    drag.AllExt = true;
    TDropTarget target(&drag, nullptr);
    DropEffect effect;
    EXPECT_EQ(target.DragEnter(filesData({"/a"}), effect), DragAnswer::Accepted);
    EXPECT_EQ(target.DragOver(effect), DragAnswer::Accepted);
    EXPECT_EQ(target.Drop(filesData({"/a"}), effect), DragAnswer::Accepted);
    EXPECT_EQ(target.DragLeave(), DragAnswer::Accepted);
}

// A handler may run code that lets another drag reach the same target, such as a dialog with its
// own event loop. The names it was given must not be the target's own list, or they would change
// under it.
TEST(DropTarget, TheDropHandlerKeepsItsNamesWhileAnotherDragRefillsTheList)
{
    TBK_Drag drag;
    drag.AllExt = true;
    TDropTarget target(&drag, nullptr);
    QStringList seenAfterNestedDrag;
    drag.OnDragDropFile = [&](QObject*, const QStringList& files) {
        DropEffect effect;
        // Three names against two, so a shared list would differ in length as well as in content.
        target.DragEnter(filesData({"/other/x", "/other/y", "/other/z"}), effect);
        // Copied only after the nested enter, because the question is what the reference holds by
        // then.
        seenAfterNestedDrag = files;
    };
    DropEffect effect;
    target.Drop(filesData({"/a/1", "/a/2"}), effect);
    EXPECT_EQ(seenAfterNestedDrag, QStringList({"/a/1", "/a/2"}));
    // The nested drag's names stay: the outer drop does not put its own list back once the handler
    // returns.
    EXPECT_EQ(target.files(), QStringList({"/other/x", "/other/y", "/other/z"}));
}

struct ThrowCase {
    const char* what;
    std::function<void()> thrower;
    // The text as the box shows it, with the full stop added to the message: "disk gone" appears
    // as "disk gone.".
    QString shown;
};

class HandlerErrors : public testing::TestWithParam<ThrowCase> {};

TEST_P(HandlerErrors, StayInsideTheDropAndShowInTheErrorBox)
{
    // The fake dialogs are shared by all tests in the program, so messages left by an earlier one
    // would be counted here.
    fakeDialogs().reset();
    TBK_Drag drag;
    drag.AllExt = true;
    drag.OnDragDropFile = [&](QObject*, const QStringList&) { GetParam().thrower(); };
    TDropTarget target(&drag, nullptr);
    // Both start with the opposite of what is expected, so neither value can pass by being left
    // untouched. A handler that throws does not turn the drop into a refusal.
    DropEffect effect = DropEffect::None;
    DragAnswer answer = DragAnswer::Refused;
    EXPECT_NO_THROW(answer = target.Drop(filesData({"/a/1.txt"}), effect));
    EXPECT_EQ(answer, DragAnswer::Accepted);
    EXPECT_EQ(effect, DropEffect::Copy);
    EXPECT_EQ(fakeDialogs().errors(), QStringList{GetParam().shown});
}

// One row for each kind of exception: the program's own error type, one derived from
// std::exception, and a thrown int, which has no message and gets a fixed text.
INSTANTIATE_TEST_SUITE_P(
    Kinds, HandlerErrors,
    testing::Values(
        ThrowCase{"user error",
                  [] { throw platform::UserError(QString::fromUtf8("Cannot open file \"/a/1.txt\". 권한 없음")); },
                  QString::fromUtf8("Cannot open file \"/a/1.txt\". 권한 없음.")},
        ThrowCase{"standard exception", [] { throw std::runtime_error("disk gone"); }, "disk gone."},
        ThrowCase{"anything else", [] { throw 42; }, "Unknown error."}),
    [](const testing::TestParamInfo<ThrowCase>& info) { return testName(info.param.what); });

TEST(DropTarget, ErrorsOfTheOtherEventsAreShownToo)
{
    fakeDialogs().reset();
    TBK_Drag drag;
    drag.AllExt = true;
    drag.OnDragEnterFile = [](QObject*, const QStringList&) { throw std::runtime_error("enter"); };
    drag.OnDragOverFile = [](QObject*, const QStringList&) { throw std::runtime_error("over"); };
    drag.OnDragLeaveFile = [](QObject*) { throw std::runtime_error("leave"); };
    TDropTarget target(&drag, nullptr);
    DropEffect effect;
    // The throw comes from the enter handler, yet the drag stays accepted: the move below is
    // answered from the same flag and raises its own event.
    EXPECT_EQ(target.DragEnter(filesData({"/a"}), effect), DragAnswer::Accepted);
    EXPECT_EQ(target.DragOver(effect), DragAnswer::Accepted);
    EXPECT_EQ(target.DragLeave(), DragAnswer::Accepted);
    // One message for each event, in order, so no error replaces or hides another.
    EXPECT_EQ(fakeDialogs().errors(), QStringList({"enter.", "over.", "leave."}));
}

TEST(RegisterWindow, ListsAWindowOnceAndKeepsItsFirstTarget)
{
    QWidget window;
    // Held by pointer so that the component can be destroyed while the window lives on.
    auto drag = std::make_unique<TBK_Drag>();
    drag->RegisterWindow(&window);
    TDropTarget* first = dragdrop::dropTargetOf(&window);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(window.acceptDrops());

    // Registering again must change nothing. A second target would make pointers to the first one
    // stale, as the comparison with first below would show.
    drag->RegisterWindow(&window);
    EXPECT_EQ(drag->registeredWindows(), QList<QWidget*>{&window});
    EXPECT_EQ(dragdrop::dropTargetOf(&window), first);

    drag.reset();
    EXPECT_EQ(dragdrop::dropTargetOf(&window), nullptr) << "the destructor revokes the window";
}

TEST(RegisterWindow, TwoWindowsHaveTheirOwnTargetsAndOneSender)
{
    QWidget one;
    QWidget two;
    TBK_Drag drag;
    drag.AllExt = true;
    Recorder rec;
    rec.attach(drag);
    drag.RegisterWindow(&one);
    drag.RegisterWindow(&two);
    // A repeat after another window was added: the list keeps the order of first registration, so
    // the first window does not move to the end.
    drag.RegisterWindow(&one);
    EXPECT_EQ(drag.registeredWindows(), QList<QWidget*>({&one, &two}));

    TDropTarget* a = dragdrop::dropTargetOf(&one);
    TDropTarget* b = dragdrop::dropTargetOf(&two);
    ASSERT_TRUE(a && b);
    // Separate targets keep separate lists, so a drag over one window cannot disturb the names of
    // the other.
    ASSERT_NE(a, b);
    DropEffect effect;
    a->DragEnter(filesData({"/one"}), effect);
    // This target has seen no enter. A drop collects its names itself and does not depend on one.
    b->Drop(filesData({"/two"}), effect);
    EXPECT_EQ(a->files(), QStringList{"/one"});
    EXPECT_EQ(b->files(), QStringList{"/two"});
    ASSERT_EQ(rec.events(), QStringList({"enter", "drop"}));
    // The sender is the component, not the window or its target, so a handler cannot tell from it
    // which window was hit.
    EXPECT_EQ(rec.calls[0].sender, &drag);
    EXPECT_EQ(rec.calls[1].sender, &drag);
}

TEST(RegisterWindow, AWindowGoneBeforeTheComponentIsNoTrouble)
{
    TBK_Drag drag;
    {
        // The inner block destroys the window first. The component has to drop it from its list by
        // then, or its own destructor would later reach for a dead widget.
        QWidget window;
        drag.RegisterWindow(&window);
    }
    EXPECT_TRUE(drag.registeredWindows().isEmpty());
}

TEST(RegisterWindow, AComponentOwnedByItsWindowGoesWithIt)
{
    auto* window = new QWidget;
    // The window is the parent and deletes the component as its child, so there is no delete for
    // it here. The component's destructor then runs while the window is itself being destroyed,
    // and revoking the registration has to cope with that.
    auto* drag = new TBK_Drag(window);
    drag->RegisterWindow(window);
    delete window;  // must not touch freed memory (checked under the sanitizers)
    SUCCEED();
}

}  // namespace
