// Program entry: no command line is read; every option starts at its default.
#include "form1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmend"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quillmend"));
    TForm1 form;
    form.show();
    return application.exec();
}
