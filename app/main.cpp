// Program entry: no command line is read; every option starts at its default.
#include "app/form1.h"
#include "resources/pictures.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // No display name: Qt would append it to every window title, and the titles are ours.
    QApplication::setApplicationName(QStringLiteral("Quillmend"));
    QApplication::setWindowIcon(resources::programIcon());
    TForm1 form;
    form.show();
    return application.exec();
}
