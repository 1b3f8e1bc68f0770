#include "platform/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace platform {
namespace {

class QtDialogs final : public Dialogs {
public:
    std::optional<QString> openFile(QWidget* parent, const QString& title, const QString& filter,
                                    const QString& start) override
    {
        QFileDialog dlg(parent, title, start, filter);
        dlg.setFileMode(QFileDialog::AnyFile);  // a typed name of a missing file is accepted
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setOption(QFileDialog::ReadOnly, false);
        if (!start.isEmpty())
            dlg.selectFile(start);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return std::nullopt;
        return dlg.selectedFiles().first();
    }

    std::optional<QString> saveFile(QWidget* parent, const QString& title,
                                    const QString& start) override
    {
        QFileDialog dlg(parent, title, start);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (!start.isEmpty())
            dlg.selectFile(start);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return std::nullopt;
        return dlg.selectedFiles().first();
    }

    bool confirm(QWidget* parent, const QString& title, const QString& text) override
    {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
        QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes;
    }

    void information(QWidget* parent, const QString& title, const QString& text) override
    {
        QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
        box.setDefaultButton(QMessageBox::Ok);
        box.exec();
    }

    void error(QWidget* parent, const QString& text) override
    {
        QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text, QMessageBox::Ok, parent);
        box.exec();
    }

    int runModal(QDialog& dialog) override { return dialog.exec(); }

    void openLink(const QUrl& url) override { QDesktopServices::openUrl(url); }
};

Dialogs* installed = nullptr;

}  // namespace

Dialogs& dialogs()
{
    static QtDialogs qt;
    return installed ? *installed : qt;
}

void setDialogs(Dialogs* d)
{
    installed = d;
}

}  // namespace platform
