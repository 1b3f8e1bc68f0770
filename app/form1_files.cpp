// Open, simple save, save as and the batch of dropped files.
#include "form1.h"

void TForm1::N1Click() {}
void TForm1::N3Click() {}
void TForm1::N4Click() {}
void TForm1::BK_Drag1DragDropFile(QObject*, const QStringList&) {}
void TForm1::loadFile(const QString&) {}
