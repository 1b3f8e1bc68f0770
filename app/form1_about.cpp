// The about button.
#include "app/form1.h"

#include "about/about.h"

#include <QStringList>
#include <memory>

namespace {

QString programDescription()
{
    return QStringList{
        QStringLiteral("통신연재 소설의 제멋대로인 줄바꿈을 깔끔하게 정리시키는 프로그램입니다."),
        QString(),
        QString(),
        QStringLiteral("소설->퀼멘드->Quillmend!"),
        QString(),
        QStringLiteral("드래그앤드롭으로 여러 파일을 묶어 떨어뜨리면 자동 변환작업에 들어갑니다. "
                       "한개의 파일만 떨어뜨리면 열기 명령과 동일하게 작동합니다."),
        QString(),
        QStringLiteral("이 프로그램을 사용하여 발생하는 손실 및 문제에 대해 제작자는 책임지지 않습니다."),
    }.join(QStringLiteral("\r\n"));
}

}  // namespace

void TForm1::Button3Click()
{
    // The window as parent centres the dialog over it; it is freed however it was closed.
    auto dialog = std::make_unique<TTheAbout>(this);
    dialog->ShowAbout(QStringLiteral("퀼멘드"), GetFileVersion(),
                      QStringLiteral("Quillmend (quillmend@example.org)"),
                      QStringLiteral("2006.05.22 제작 개시"), QStringLiteral("https://example.org/quillmend"),
                      programDescription(), QPixmap());
}
