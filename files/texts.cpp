/*
 * Supplies the wording of the file commands as QStrings. Fixed texts come back as they stand, and
 * the others are put together from the names, counts and status the caller passes, with no state
 * kept between calls.
 */
#include "files/texts.h"

namespace files {

QString openDialogTitle() { return QStringLiteral("편집할 텍스트를 열어주십시오."); }
QString openDialogFilter() { return QStringLiteral("텍스트 파일 (*.txt)"); }
QString saveDialogTitle() { return QStringLiteral("결과물을 저장할 파일명을 지정하십시오."); }

QString openingActivity() { return QStringLiteral("여는중"); }

QString invalidUtf8Note(std::size_t count, std::size_t line, std::size_t offset)
{
    // The three values are numbers, so no inserted text can hold a place marker that a later arg()
    // would fill.
    return QStringLiteral("UTF-8이 아닌 바이트 %1개를 그대로 두었습니다 (첫 위치: %2번째 줄, 오프셋 %3)")
        .arg(count)
        .arg(line)
        .arg(offset);
}

QString savedTitleSuffix(const QString& savedName)
{
    return QStringLiteral(": [") + savedName + QStringLiteral("]로 저장되었습니다.");
}

QString sourceDeletedNote() { return QStringLiteral(" (원본 자동삭제)"); }

QString convertingBeforeSaveStatus()
{
    return QStringLiteral("현재 파일이 변환되지 않았으므로 변환하여 저장합니다.");
}
QString noResultStatus() { return QStringLiteral("변환된 결과물이 없습니다."); }
QString noSaveLocationStatus() { return QStringLiteral("저장할 위치를 찾을 수 없습니다."); }

QString confirmTitle() { return QStringLiteral("Confirm"); }
QString summaryTitle() { return QStringLiteral("Information"); }

QString confirmText(const QString& firstName, qsizetype count)
{
    // The count includes the first name: "a.txt" and 3 read as three files, a.txt among them.
    return firstName + QStringLiteral("를(을) 포함한 ") + QString::number(count)
        + QStringLiteral("개 파일을 자동 변환저장하시겠습니까?");
}

QString notAFileLine(const QString& name)
{
    return QStringLiteral("실패: [") + name + QStringLiteral("] 는 파일이 아닙니다.\r\n");
}

QString savedLine(const QString& name)
{
    // The name stands twice, the second time behind "[S]": a.txt is shown as saved to [S]a.txt.
    return QStringLiteral("성공: [") + name + QStringLiteral("] >  [[S]") + name + QStringLiteral("]\r\n");
}

QString failedLine(const QString& name, const QString& status)
{
    return QStringLiteral("실패: [") + name + QStringLiteral("]   ") + status + QStringLiteral("\r\n");
}

}  // namespace files
