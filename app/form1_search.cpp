// Simple search and the word-wrap preview.
#include "app/form1.h"

#include "platform/codepage.h"
#include "pane/pane.h"
#include "text/search.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <string_view>

namespace {

std::string_view view(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

void TForm1::ALEdit1ButtonClick()
{
    pane::TextPane* pane = RadioButton1->isChecked() ? Memo1 : Memo2;
    const bool utf8 = pane->encoding() == quill::Encoding::Utf8;
    const QByteArray query = utf8 ? Edit1->text().toUtf8() : platform::toCodePage(Edit1->text());
    const auto found = text::findFirst(view(pane->text()), view(query), pane->encoding());
    if (!found) {
        pane->clearSelection();
        return;
    }
    pane->setSelection(static_cast<qsizetype>(*found), query.size());
    pane->ensureSelectionEndVisible();
    pane->setFocus();
}

void TForm1::Edit1KeyDown(int& key, Qt::KeyboardModifiers)
{
    // The keypad's Enter is Enter too.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    key = 0;
    ALEdit1ButtonClick();
}

void TForm1::CheckBox8Click()
{
    showWorking(fileName(), QStringLiteral("워드랩 변경 적용중"));
    Memo2->holdRepaint();
    Memo2->setWordWrap(CheckBox8->isChecked());
    Memo2->releaseRepaint();
    showIdle();
}
