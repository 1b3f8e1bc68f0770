// GUI tests: one QApplication for the whole run, and the scripted dialogs installed so
// that no modal window ever shows.
#include "tests/support/fakedialogs.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmend"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quillmend"));
    testing::InitGoogleTest(&argc, argv);
    platform::setDialogs(&testsupport::fakeDialogs());
    return RUN_ALL_TESTS();
}
