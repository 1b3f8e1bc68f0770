// Placeholder until the window is built.
#include "form1.h"

#include "pane.h"

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {}
TForm1::~TForm1() = default;
bool TForm1::Convert() { return false; }
QString TForm1::GetFileVersion() const { return {}; }
void TForm1::FormCreate() {}
void TForm1::Button1Click() {}
void TForm1::Button2Click() {}
void TForm1::ALButton5Click() {}
void TForm1::CheckBox11Click() {}
void TForm1::Button4Click() {}
QString TForm1::fileName() const { return {}; }
void TForm1::setTitleSuffix(const QString&) {}
void TForm1::showWorking(const QString&, const QString&) {}
void TForm1::showIdle() {}
void TForm1::setStatus(const QString&) {}
QString TForm1::statusText() const { return {}; }
quill::Options TForm1::readOptions() const { return {}; }
bool TForm1::eventFilter(QObject* w, QEvent* e) { return QMainWindow::eventFilter(w, e); }
