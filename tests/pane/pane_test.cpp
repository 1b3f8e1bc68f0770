// The read-only pane: line counts, wrapping, selection in bytes, keyboard and mouse,
// copy, accessibility and the capacity limit.
#include "platform/codepage.h"
#include "pane/pane.h"
#include "platform/usererror.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using pane::TextPane;

QByteArray cp(const QString& text)
{
    return platform::toCodePage(text);
}

std::unique_ptr<TextPane> makePane(int width = 300, int height = 200)
{
    auto pane = std::make_unique<TextPane>();
    pane->resize(width, height);
    return pane;
}

struct CountCase {
    const char* name;
    QByteArray bytes;
    qsizetype lines;
};

TEST(PaneLines, CountsLinesCutAtCrLfOnly)
{
    const CountCase cases[] = {
        {"empty", "", 0},
        {"one line", "abc", 1},
        {"final CR LF not a line", "abc\r\n", 1},
        {"two lines", "abc\r\ndef", 2},
        {"empty line between", "a\r\n\r\nb\r\n", 3},
        {"only a break", "\r\n", 1},
        {"lone LF and CR stay inside the line", "a\nb\rc", 1},
        {"LF CR is no break", "a\n\rb", 1},
    };
    for (const CountCase& c : cases) {
        auto pane = makePane();
        pane->setText(c.bytes);
        EXPECT_EQ(pane->lineCount(), c.lines) << c.name;
        pane->setWordWrap(true);
        EXPECT_EQ(pane->lineCount(), c.lines) << c.name << " (short lines, wrapped)";
    }
}

TEST(PaneLines, AddLineAgreesWithSetText)
{
    const QByteArray lines[] = {cp(u"첫 줄입니다"_qs), "", QByteArray(400, 'x'),
                                cp(QString(u"가나다 라마 바사 "_qs).repeated(30)), "end"};
    QByteArray all;
    auto built = makePane();
    built->setWordWrap(true);
    EXPECT_EQ(built->lineCount(), 0);
    for (const QByteArray& line : lines) {
        built->addLine(line);
        all += line + "\r\n";
        auto whole = makePane();
        whole->setWordWrap(true);
        whole->setText(all);
        EXPECT_EQ(built->text(), all);
        EXPECT_EQ(built->lineCount(), whole->lineCount());
    }
    built->setWordWrap(false);
    EXPECT_EQ(built->lineCount(), 5);
    // Text that did not end in a line break: the added line continues its last line.
    auto joined = makePane();
    joined->setText("abc");
    joined->addLine("def");
    EXPECT_EQ(joined->text(), "abcdef\r\n");
    EXPECT_EQ(joined->lineCount(), 1);
    joined->setText("abc\r");
    joined->addLine("\ndef");
    EXPECT_EQ(joined->lineCount(), 2);
}

// Splits the decoded text the way the pane shows it while wrapping, by walking the
// display lines through the pane's own geometry.
QStringList shownLines(const TextPane& pane)
{
    QStringList shown;
    const qsizetype size = pane.text().size();
    qsizetype at = 0;
    while (at < size) {
        const QRect r = pane.characterRect(at);
        qsizetype end = at;
        while (end < size && pane.characterRect(end).top() == r.top() && pane.text()[end] != '\r')
            end += (uchar(pane.text()[end]) >= 0x81 && end + 1 < size) ? 2 : 1;
        shown << pane.displayText(at, end);
        at = pane.text()[end] == '\r' ? end + 2 : end;
    }
    return shown;
}

TEST(PaneWrap, LongLineCountsAsSeveralLinesOnlyWhileWrapping)
{
    auto pane = makePane(200, 400);
    const QString paragraph = QString(u"비가 오는 날에는 집에서 책을 읽는다 "_qs).repeated(12).trimmed();
    pane->setText(cp(paragraph) + "\r\n");
    EXPECT_EQ(pane->lineCount(), 1);
    EXPECT_EQ(pane->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    pane->setWordWrap(true);
    EXPECT_TRUE(pane->wordWrap());
    EXPECT_EQ(pane->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(pane->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    const qsizetype wrapped = pane->lineCount();
    EXPECT_GT(wrapped, 5);

    // Each display line fits the width as the font measures it, and the first word of the
    // next display line would not have fitted after it: the count is what a reader sees.
    const QStringList shown = shownLines(*pane);
    ASSERT_EQ(shown.size(), wrapped);
    QFont font = pane->font();
    const QFontMetricsF fm(font);
    for (int i = 0; i < shown.size(); ++i) {
        EXPECT_LE(fm.horizontalAdvance(shown[i].trimmed()), pane->wrapWidth() + 0.5) << i;
        if (i + 1 < shown.size()) {
            const QString nextWord = shown[i + 1].section(u' ', 0, 0);
            EXPECT_GT(fm.horizontalAdvance(shown[i] + nextWord), pane->wrapWidth()) << i;
        }
    }
    EXPECT_EQ(shown.join(QString()), paragraph);

    // Narrower pane, more lines; the text itself never changes.
    pane->resize(120, 400);
    EXPECT_GT(pane->lineCount(), wrapped);
    pane->setWordWrap(false);
    EXPECT_EQ(pane->lineCount(), 1);
    EXPECT_EQ(pane->text(), cp(paragraph) + "\r\n");
}

TEST(PaneWrap, WordWiderThanThePaneBreaksBetweenCharacters)
{
    auto pane = makePane(60, 200);
    pane->setText(QByteArray(200, 'W'));
    pane->setWordWrap(true);
    const QFontMetricsF fm(pane->font());
    const int perLine = int(pane->wrapWidth() / fm.horizontalAdvance(u'W'));
    ASSERT_GT(perLine, 0);
    EXPECT_EQ(pane->lineCount(), (200 + perLine - 1) / perLine);
    // A pane narrower than one character still shows one character per line.
    pane->resize(3, 200);
    EXPECT_EQ(pane->lineCount(), 200);
}

// Breaking, measuring, hit-testing and drawing must agree on every character's place: a
// click on a character finds it, wrapped or not, and a tab reaches the next stop of eight
// spaces wherever it starts.
TEST(PaneGeometry, ClicksFindEveryCharacterAndTabsReachTheirStops)
{
    const QByteArray line = cp(u"가\t나 abc\tde\t\t끝 "_qs) + QByteArray("\xB0 x\t\x01y ", 8);
    QByteArray text;
    for (int i = 0; i < 6; ++i)
        text += QByteArray(i, 'w') + line + line + "\r\n";
    for (bool wrap : {false, true}) {
        auto pane = makePane(220, 400);
        pane->setText(text);
        pane->setWordWrap(wrap);
        const QFontMetricsF fm(pane->font());
        // Advances are kept in 1/64 pixel.
        const qreal tabStop = 8 * std::round(fm.horizontalAdvance(u' ') * 64) / 64;
        const int origin = pane->characterRect(0).left();
        int tabs = 0;
        for (qsizetype i = 0, n = pane->charOffset(text.size()); i < n; ++i) {
            const qsizetype p = pane->byteOffset(i);
            if (text[p] == '\r')
                continue;
            const QRect r = pane->characterRect(p);
            EXPECT_EQ(pane->offsetAt(QPoint(r.left() + r.width() / 4, r.center().y())), p)
                << "wrap " << wrap << " byte " << p;
            if (text[p] != '\t' || pane->characterRect(p + 1).top() != r.top())
                continue;
            ++tabs;
            const qreal after = pane->characterRect(p + 1).left() - origin;
            const qreal off = std::fmod(after, tabStop);
            EXPECT_TRUE(off < 1.5 || off > tabStop - 1.5) << "wrap " << wrap << " tab at " << p << ": " << after;
        }
        EXPECT_GT(tabs, 20);
        if (wrap) {
            EXPECT_GT(pane->lineCount(), 12);
        }
    }
}

// A resize re-wraps only what is on screen and counts the rest between events. What shows
// must be exact at once, and so must every count read before the rest is counted.
TEST(PaneWrap, ResizeShowsTheTopLineAtOnceAndCountsTheRestBetweenEvents)
{
    QByteArray text;
    for (int i = 0; i < 3000; ++i)
        text += cp(QString(u"%1번째 문단은 여러 줄로 접혀 보인다 "_qs).arg(i).repeated(i % 7 + 1)) + "\r\n";
    auto pane = makePane(300, 200);
    pane->show();
    pane->setText(text);
    pane->setWordWrap(true);
    const qsizetype mark = text.indexOf(cp(u"1500번째"_qs));
    pane->setSelection(mark, 0);
    pane->ensureSelectionEndVisible();
    const qsizetype topOffset = pane->offsetAt(QPoint(1, 3));

    QSignalSpy counted(pane.get(), &TextPane::linesCounted);
    pane->resize(220, 200);
    auto fresh = makePane(220, 200);
    fresh->show();
    fresh->setText(text);
    fresh->setWordWrap(true);
    ASSERT_EQ(counted.count(), 0) << "the resize counted everything before returning";

    // The line that was at the top is still there, broken at the new width and drawn as a
    // pane of that width draws it.
    const int row = pane->characterRect(topOffset).top();
    EXPECT_LT(row, pane->characterRect(0).height() + 2) << "the old top line left the top";
    fresh->verticalScrollBar()->setValue(int((fresh->characterRect(topOffset).top() - row) / fresh->characterRect(0).height()));
    EXPECT_EQ(pane->characterRect(topOffset), fresh->characterRect(topOffset));
    EXPECT_EQ(pane->topLine(), fresh->topLine());
    EXPECT_TRUE(pane->viewport()->grab().toImage() == fresh->viewport()->grab().toImage());
    // Read before the count is done, the line count is already exact.
    EXPECT_EQ(pane->lineCount(), fresh->lineCount());
    EXPECT_EQ(counted.count(), 0);

    // Once counted, the scroll bar covers every display line and still shows the same top.
    ASSERT_TRUE(counted.count() > 0 || counted.wait(30000));
    EXPECT_EQ(pane->verticalScrollBar()->maximum(), fresh->verticalScrollBar()->maximum());
    EXPECT_EQ(pane->verticalScrollBar()->value(), fresh->topLine());
    EXPECT_EQ(pane->topLine(), fresh->topLine());

    // A scroll that comes before the count is done moves on from the line at the top.
    pane->resize(260, 200);
    fresh->resize(260, 200);
    EXPECT_EQ(counted.count(), 1);
    const qsizetype before = pane->topLine();
    pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->value() + 3);
    EXPECT_EQ(pane->topLine(), before + 3);
    EXPECT_EQ(pane->verticalScrollBar()->value(), before + 3);
    EXPECT_EQ(pane->verticalScrollBar()->maximum() + pane->verticalScrollBar()->pageStep(), pane->lineCount() + 1);
    EXPECT_EQ(counted.count(), 2);
}

TEST(PaneSelection, ByteOffsetsWithHangulBeforeAndCrLfBetween)
{
    auto pane = makePane();
    const QByteArray text = cp(u"한글 앞부분\r\n찾을 말은 여기\r\n끝"_qs);
    pane->setText(text);
    const qsizetype start = cp(u"한글 앞"_qs).size();
    const qsizetype end = cp(u"한글 앞부분\r\n찾을"_qs).size();
    pane->setSelection(start, end - start);
    EXPECT_EQ(pane->selectionStart(), start);
    EXPECT_EQ(pane->selectionLength(), end - start);
    EXPECT_EQ(pane->selectedText(), u"부분\n찾을"_qs);

    pane->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"부분\n찾을"_qs);

    pane->clearSelection();
    EXPECT_EQ(pane->selectionLength(), 0);
    pane->setSelection(text.size() - 2, 100);
    EXPECT_EQ(pane->selectionStart() + pane->selectionLength(), text.size());
}

TEST(PaneSelection, InvalidBytesShowAsReplacementAndStayUnchanged)
{
    auto pane = makePane();
    // A lead byte before a blank and before a line break; an unassigned pair.
    const QByteArray inner("a\xB0 b\xB0\r\n\xC9\x41z", 10);
    pane->setText(inner);
    EXPECT_EQ(pane->displayText(0, inner.size()),
              platform::fromCodePage(inner).replace(u"\r\n"_qs, u"\n"_qs));
    EXPECT_EQ(pane->displayText(0, inner.size()).count(QChar::ReplacementCharacter), 3);
    // A lead byte that ends the text is shown too.
    const QByteArray bytes = inner + "\x81";
    pane->setText(bytes);
    EXPECT_EQ(pane->displayText(0, bytes.size()), u"a\uFFFD b\uFFFD\n\uFFFDz\uFFFD"_qs);
    pane->grab();
    pane->selectAll();
    EXPECT_EQ(pane->text(), bytes);
    EXPECT_EQ(pane->selectionLength(), bytes.size());
}

TEST(PaneKeyboard, ShiftArrowsStepWholeCharactersAndLineBreaks)
{
    auto pane = makePane();
    pane->setText(cp(u"가a\r\n나"_qs));
    pane->show();
    pane->setFocus();
    QTest::keyClick(pane->viewport(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(pane->selectionLength(), 2) << "a Hangul character is two bytes";
    QTest::keyClick(pane->viewport(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(pane->viewport(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(pane->selectionLength(), 5) << "CR LF is stepped over as one break";
    QTest::keyClick(pane->viewport(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(pane->selectionLength(), 3);
    QTest::keyClick(pane->viewport(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(pane->selectionStart(), 0);
    EXPECT_GE(pane->selectionLength(), 5);
    QTest::keyClick(pane->viewport(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(pane->selectionLength(), 0);
    EXPECT_EQ(pane->cursorPosition(), pane->text().size());

    QTest::keyClick(pane->viewport(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(pane->selectionLength(), pane->text().size());
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(pane->viewport(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"가a\n나"_qs);

    QTest::keyClick(pane->viewport(), Qt::Key_X);
    QTest::keyClick(pane->viewport(), Qt::Key_Delete);
    EXPECT_EQ(pane->text(), cp(u"가a\r\n나"_qs)) << "read-only";
}

// UTF-8 characters of one to four bytes, and bytes that start no sequence, are measured,
// drawn, stepped over, hit and copied whole.
TEST(PaneUtf8, CharactersOfEveryLengthAreShownSteppedHitAndCopiedWhole)
{
    const QString shown = u"\uFEFFa\u00B7가\U0001F600\uFFFDz\n끝 \t나"_qs;
    QByteArray text = u"\uFEFFa\u00B7가\U0001F600"_qs.toUtf8() + QByteArray("\xEAz\r\n", 4)
                      + u"끝 \t나"_qs.toUtf8();
    auto pane = makePane();
    pane->setText(text, quill::Encoding::Utf8);
    EXPECT_EQ(pane->encoding(), quill::Encoding::Utf8);
    EXPECT_EQ(pane->displayText(0, text.size()), shown);
    EXPECT_EQ(pane->text(), text);

    // Every character: its place is hit by a click (the byte-order mark has no width to
    // click), and its width is that of its glyph.
    const QFontMetricsF fm(pane->font());
    const qsizetype starts[] = {0, 3, 4, 6, 9, 13, 14};
    for (qsizetype i = 0; i < qsizetype(std::size(starts)); ++i) {
        SCOPED_TRACE(starts[i]);
        EXPECT_EQ(pane->byteOffset(i), starts[i]);
        EXPECT_EQ(pane->charOffset(starts[i]), i);
        const QRect r = pane->characterRect(starts[i]);
        if (i > 0)
            EXPECT_EQ(pane->offsetAt(QPoint(r.left() + r.width() / 4, r.center().y())), starts[i]);
    }
    EXPECT_NEAR(pane->characterRect(6).width(), fm.horizontalAdvance(u"가"_qs), 1.0);

    pane->show();
    pane->setFocus();
    QTest::keyClick(pane->viewport(), Qt::Key_Right);
    for (qsizetype expected : {1, 3, 6, 10}) {
        QTest::keyClick(pane->viewport(), Qt::Key_Right, Qt::ShiftModifier);
        EXPECT_EQ(pane->selectionStart() + pane->selectionLength(), expected + 3);
    }
    EXPECT_EQ(pane->selectedText(), u"a\u00B7가\U0001F600"_qs);
    pane->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"a\u00B7가\U0001F600"_qs);

    // The same bytes in a code page 949 pane are pairs of that code page, as always.
    pane->setText(text);
    EXPECT_EQ(pane->encoding(), quill::Encoding::Cp949);
    EXPECT_EQ(pane->displayText(0, text.size()), platform::fromCodePage(text).replace(u"\r\n"_qs, u"\n"_qs));
}

TEST(PaneMouse, ClickShiftClickAndDragSelect)
{
    auto pane = makePane(300, 200);
    pane->setText(cp(u"첫째 줄\r\n둘째 줄\r\n셋째 줄"_qs));
    pane->show();
    const QRect first = pane->characterRect(0);
    const QRect second = pane->characterRect(cp(u"첫째 줄\r\n둘"_qs).size());
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, first.topLeft() + QPoint(1, 2));
    EXPECT_EQ(pane->cursorPosition(), 0);
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::ShiftModifier, second.topLeft() + QPoint(1, 2));
    EXPECT_EQ(pane->selectedText(), u"첫째 줄\n둘"_qs);

    const QRect third = pane->characterRect(cp(u"첫째 줄\r\n둘째 줄\r\n셋째"_qs).size());
    QTest::mousePress(pane->viewport(), Qt::LeftButton, {}, second.topLeft() + QPoint(1, 2));
    QMouseEvent move(QEvent::MouseMove, QPointF(third.topLeft() + QPoint(1, 2)),
                     pane->viewport()->mapToGlobal(QPointF(third.topLeft() + QPoint(1, 2))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane->viewport(), &move);
    QTest::mouseRelease(pane->viewport(), Qt::LeftButton, {}, third.topLeft() + QPoint(1, 2));
    EXPECT_EQ(pane->selectedText(), u"째 줄\n셋째"_qs);
}

TEST(PaneScrolling, SelectionEndIsScrolledIntoViewWrappedOrNot)
{
    for (bool wrap : {false, true}) {
        auto pane = makePane(200, 100);
        QByteArray text;
        for (int i = 0; i < 2000; ++i)
            text += cp(QString(u"줄 %1 "_qs).arg(i).repeated(6)) + "\r\n";
        text += "needle\r\n";
        pane->setText(text);
        pane->setWordWrap(wrap);
        ASSERT_EQ(pane->verticalScrollBar()->value(), 0);
        pane->setSelection(text.indexOf("needle"), 6);
        pane->ensureSelectionEndVisible();
        const QRect r = pane->characterRect(text.indexOf("needle") + 6);
        EXPECT_TRUE(pane->viewport()->rect().contains(r.topLeft())) << "wrap " << wrap;
        EXPECT_GT(pane->topLine(), 1000);
        pane->scrollToTop();
        EXPECT_EQ(pane->topLine(), 0);
    }
}

TEST(PaneScrolling, BothScrollBarsReachTheEndsOfTheText)
{
    auto pane = makePane(200, 100);
    QByteArray text;
    for (int i = 0; i < 50; ++i)
        text += "short\r\n";
    text += QByteArray(300, 'm') + "\r\n";
    pane->setText(text);
    EXPECT_EQ(pane->verticalScrollBar()->maximum() + pane->verticalScrollBar()->pageStep(), 52);
    // A long line scrolled into view widens the horizontal range to its end.
    pane->setSelection(text.size() - 2, 0);
    pane->ensureSelectionEndVisible();
    pane->viewport()->grab();
    const QFontMetricsF fm(pane->font());
    EXPECT_GE(pane->horizontalScrollBar()->maximum() + pane->viewport()->width(),
              int(fm.horizontalAdvance(QString(300, u'm'))));
    EXPECT_GT(pane->horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(pane->viewport()->rect().contains(pane->characterRect(text.size() - 2).topLeft()));
    pane->setWordWrap(true);
    EXPECT_EQ(pane->horizontalScrollBar()->maximum(), 0);
}

TEST(PaneLook, WhiteTextOnBlackAndTheSelectionHighlighted)
{
    auto pane = makePane(200, 60);
    pane->setText(cp(u"한국어 글자"_qs));
    const QImage plain = pane->viewport()->grab().toImage();
    const QPoint empty(plain.width() - 5, plain.height() - 5);
    EXPECT_EQ(plain.pixelColor(empty), QColor(Qt::black));
    int light = 0;
    for (int x = 0; x < 80; ++x)
        for (int y = 0; y < 16; ++y)
            light += plain.pixelColor(x, y).lightness() > 100 && plain.pixelColor(x, y).saturation() < 30;
    EXPECT_GT(light, 20) << "text is drawn in white";

    pane->selectAll();
    const QImage selected = pane->viewport()->grab().toImage();
    EXPECT_EQ(selected.pixelColor(4, 3), pane->palette().color(QPalette::Highlight));
    EXPECT_EQ(selected.pixelColor(empty), QColor(Qt::black));
    EXPECT_EQ(pane->viewport()->cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(pane->font().pixelSize(), 11);
    EXPECT_TRUE(QFontDatabase::families(QFontDatabase::Korean).contains(pane->font().family()))
        << qPrintable(pane->font().family());
}

TEST(PaneAccessibility, ExposesTextSelectionAndCaretInCharacters)
{
    auto pane = makePane();
    pane->setText(cp(u"가나\r\n다라"_qs));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(pane.get());
    ASSERT_NE(iface, nullptr);
    QAccessibleTextInterface* text = iface->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(iface->state().readOnly);
    EXPECT_TRUE(iface->state().multiLine);
    EXPECT_EQ(text->characterCount(), 5);
    EXPECT_EQ(text->text(0, 5), u"가나\n다라"_qs);
    EXPECT_EQ(iface->text(QAccessible::Value), u"가나\n다라"_qs);

    pane->setSelection(2, 6);  // 나 CR LF 다
    int start = -1, end = -1;
    ASSERT_EQ(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 4);
    EXPECT_EQ(text->cursorPosition(), 4);

    text->setSelection(0, 3, 5);
    EXPECT_EQ(pane->selectedText(), u"다라"_qs);
    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);
}

// Offsets are counted from kept counts every so many lines; they must agree with counting
// from the start, also after lines are added.
TEST(PaneAccessibility, CharacterOffsetsAgreeWithCountingFromTheStart)
{
    auto pane = makePane();
    QString text;
    for (int i = 0; i < 5000; ++i)
        text += (i % 3 == 0 ? u"가나다 abc"_qs : i % 3 == 1 ? QString() : u"x·y"_qs) + u"\r\n"_qs;
    QByteArray bytes = cp(text);
    pane->setText(bytes);
    const auto check = [&](const QByteArray& b) {
        QAccessibleTextInterface* access = QAccessible::queryAccessibleInterface(pane.get())->textInterface();
        const QString shown = platform::fromCodePage(b).replace(u"\r\n"_qs, u"\n"_qs);
        EXPECT_EQ(access->characterCount(), shown.size());
        for (qsizetype at : {qsizetype(0), qsizetype(7), b.size() / 3, b.size() / 2 + 1, b.size() - 3, b.size()}) {
            // The nearest character boundary at or after the byte.
            const qsizetype boundary = pane->byteOffset(pane->charOffset(at));
            const qsizetype chars = platform::fromCodePage(b.left(boundary)).replace(u"\r\n"_qs, u"\n"_qs).size();
            EXPECT_EQ(pane->charOffset(boundary), chars) << at;
            EXPECT_EQ(pane->byteOffset(chars), boundary) << at;
        }
        for (int start : {0, 1021, int(shown.size()) - 40})
            EXPECT_EQ(access->text(start, start + 40), shown.mid(start, 40)) << start;
    };
    check(bytes);
    pane->addLine(cp(u"끝줄"_qs));
    check(pane->text());
}

TEST(PaneMenu, ContextMenuIsKoreanWithTheUsualShortcuts)
{
    auto pane = makePane();
    pane->setText(cp(u"가나다\r\n"_qs));
    const std::unique_ptr<QMenu> menu(pane->createStandardContextMenu());
    QList<QAction*> items;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            items << a;
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), u"복사"_qs);
    EXPECT_EQ(items[0]->shortcut(), QKeySequence(QKeySequence::Copy));
    EXPECT_FALSE(items[0]->isEnabled()) << "nothing is selected";
    EXPECT_EQ(items[1]->text(), u"모두 선택"_qs);
    EXPECT_EQ(items[1]->shortcut(), QKeySequence(QKeySequence::SelectAll));
    items[1]->trigger();
    EXPECT_EQ(pane->selectionLength(), pane->text().size());

    const std::unique_ptr<QMenu> again(pane->createStandardContextMenu());
    QAction* copy = again->actions().first();
    ASSERT_TRUE(copy->isEnabled());
    copy->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"가나다\n"_qs);
}

TEST(PaneCapacity, TextBeyondTheLimitIsRefusedAndTheOldTextStays)
{
    auto pane = makePane();
    pane->setText("old\r\n");
    try {
        pane->setText(QByteArray(pane::kCapacity + 1, Qt::Uninitialized));
        FAIL() << "no error";
    } catch (const platform::UserError& e) {
        EXPECT_EQ(e.text(), u"Text exceeds memo capacity"_qs);
    }
    EXPECT_THROW(pane->addLine(QByteArray(pane::kCapacity, Qt::Uninitialized)), platform::UserError);
    EXPECT_EQ(pane->text(), "old\r\n");
    EXPECT_EQ(pane->lineCount(), 1);
}

TEST(PaneRepaint, HeldRepaintStillAnswersAndReleasesOnce)
{
    auto pane = makePane(100, 100);
    pane->holdRepaint();
    pane->holdRepaint();
    pane->setText(QByteArray(500, 'x'));
    pane->setWordWrap(true);
    EXPECT_GT(pane->lineCount(), 1);
    pane->releaseRepaint();
    EXPECT_FALSE(pane->viewport()->updatesEnabled());
    pane->releaseRepaint();
    EXPECT_TRUE(pane->viewport()->updatesEnabled());
    EXPECT_EQ(pane->verticalScrollBar()->maximum() + pane->verticalScrollBar()->pageStep(),
              pane->lineCount());
}

}  // namespace
