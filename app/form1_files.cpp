// Open, simple save, save as and the batch of dropped files. The logic lives in files/;
// these handlers read the controls, call it and show the outcome. Errors propagate to the
// guard of the command that started them; the drop handler is its own guard.
#include "app/form1.h"

#include "dragdrop/bkdrag.h"
#include "files/batch.h"
#include "files/encodedload.h"
#include "files/fileio.h"
#include "files/texts.h"
#include "pane/pane.h"
#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/paths.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QStatusBar>

namespace {

class WindowBatch final : public files::BatchHost {
public:
    explicit WindowBatch(TForm1& form) : form_(form), wasShown_(form.isVisible()) {}

    void processEvents() override { QCoreApplication::processEvents(); }
    // Closing the main window hides it and ends the program once the drop has returned.
    bool quitting() const override { return wasShown_ && !form_.isVisible(); }
    void setCurrentFile(const QString& path) override { form_.state.currentFilePath = path; }
    void load(const QString& path) override { form_.loadFile(path); }
    bool autoConvert() const override { return form_.CheckBox7->isChecked(); }
    bool autoSave() const override { return form_.CheckBox10->isChecked(); }
    bool convert() override { return form_.Convert(); }
    void simpleSave() override { form_.N3Click(); }
    QString statusText() const override { return form_.statusText(); }

private:
    TForm1& form_;
    const bool wasShown_;
};

}  // namespace

void TForm1::N1Click()
{
    const auto path = platform::dialogs().openFile(this, files::openDialogTitle(),
                                                   files::openDialogFilter(), lastOpenPath_);
    if (!path)
        return;
    lastOpenPath_ = *path;
    loadFile(*path);
    if (CheckBox7->isChecked())
        Convert();
}

void TForm1::loadFile(const QString& path)
{
    const QString previousPath = state.currentFilePath;
    state.currentFilePath = path;
    Memo1->holdRepaint();
    showWorking(fileName(), files::openingActivity());
    try {
        // Unchecked, every file is code page 949, as it always was.
        const bool utf8 = CheckBox13->isChecked();
        const quill::Encoding requested = utf8 ? quill::Encoding::Auto : quill::Encoding::Cp949;
        files::EncodedText loaded = files::loadTextAs(path, pane::kCapacity, requested, {.check = utf8});
        Memo1->setText(std::move(loaded.text), loaded.encoding);
        if (utf8)
            showWarning(loaded.encoding == quill::Encoding::Utf8 && loaded.invalid.count > 0
                            ? files::invalidUtf8Note(loaded.invalid.count, loaded.invalidLine, loaded.invalid.first)
                            : QString());
    } catch (...) {
        // The path must keep naming the text the source pane still shows.
        state.currentFilePath = previousPath;
        Memo1->releaseRepaint();
        throw;
    }
    state.converted = false;
    Memo1->releaseRepaint();
    showIdle();
}

void TForm1::warnDictionary(const app::WordSource& source)
{
    const QString problem = source.problem();
    if (dictionaryWarned_ || problem.isEmpty())
        return;
    dictionaryWarned_ = true;
    showWarning(problem);
}

void TForm1::showWarning(const QString& text)
{
    auto* label = StatusBar2->findChild<QLabel*>(QStringLiteral("WarningLabel"));
    if (!label && text.isEmpty())
        return;
    if (!label) {
        label = new QLabel(StatusBar2);
        label->setObjectName(QStringLiteral("WarningLabel"));
        StatusBar2->addPermanentWidget(label);
    }
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

void TForm1::N3Click()
{
    if (!state.converted) {
        setStatus(files::convertingBeforeSaveStatus());
        // With automatic saving on, a successful conversion has already saved.
        if (!Convert() || CheckBox10->isChecked())
            return;
    }
    if (Memo2->lineCount() <= 1) {
        setStatus(files::noResultStatus());
        return;
    }
    if (state.currentFilePath.isEmpty()) {
        setStatus(files::noSaveLocationStatus());
        return;
    }
    const QString target = files::simpleSaveTarget(state.currentFilePath);
    {
        const app::InputHold::Scope busy(*hold_);
        files::writeFile(target, Memo2->text(), writeThrough);
    }
    const QString saved = files::savedTitleSuffix(platform::fileNameOf(target));
    setTitleSuffix(saved);
    if (CheckBox11->isChecked() && files::deleteFile(state.currentFilePath))
        setTitleSuffix(saved + files::sourceDeletedNote());
}

void TForm1::N4Click()
{
    if (Memo2->lineCount() <= 1) {
        setStatus(files::noResultStatus());
        return;
    }
    const auto path = platform::dialogs().saveFile(this, files::saveDialogTitle(), lastSavePath_);
    if (!path)
        return;
    lastSavePath_ = *path;
    {
        const app::InputHold::Scope busy(*hold_);
        files::writeFile(*path, Memo2->text(), writeThrough);
    }
    setTitleSuffix(files::savedTitleSuffix(platform::fileNameOf(*path)));
}

void TForm1::BK_Drag1DragDropFile(QObject*, const QStringList& Files)
{
    // A drag during the run refills the component's list; the run keeps the names it got.
    const QStringList names = Files;
    // Files dropped while a conversion runs wait their turn.
    if (hold_->held()) {
        hold_->afterwards([this, names] { BK_Drag1DragDropFile(BK_Drag1, names); });
        return;
    }
    // Nothing may leave a drop delivery: an error ends the run and shows in the error box.
    platform::guarded(this, [&] {
        const bool batch = names.size() > 1;
        if (batch && !platform::dialogs().confirm(this, files::confirmTitle(),
                                                  files::confirmText(names.first(), names.size())))
            return;
        WindowBatch host(*this);
        const QString summary = files::runDrop(host, names);
        // A box opened while the program is ending would wait for nobody.
        if (batch && !host.quitting())
            platform::dialogs().information(this, files::summaryTitle(), summary);
    });
}
