// The file commands' dialog, title, status and summary texts.
#pragma once

#include <QString>

#include <cstddef>

namespace files {

QString openDialogTitle();   // 편집할 텍스트를 열어주십시오.
QString openDialogFilter();  // 텍스트 파일 (*.txt)
QString saveDialogTitle();   // 결과물을 저장할 파일명을 지정하십시오.

QString openingActivity();   // 여는중
// Beside the status bar, with "UTF-8 읽기" on: bytes of a UTF-8 file that are no UTF-8.
QString invalidUtf8Note(std::size_t count, std::size_t line, std::size_t offset);
// ": [name]로 저장되었습니다."
QString savedTitleSuffix(const QString& savedName);
QString sourceDeletedNote();  // " (원본 자동삭제)"

QString convertingBeforeSaveStatus();  // 현재 파일이 변환되지 않았으므로 변환하여 저장합니다.
QString noResultStatus();              // 변환된 결과물이 없습니다.
QString noSaveLocationStatus();        // 저장할 위치를 찾을 수 없습니다.

QString confirmTitle();      // Confirm
QString summaryTitle();      // Information
// The first name as delivered, then the count of names.
QString confirmText(const QString& firstName, qsizetype count);

// Summary lines, each ending in CR LF; name is the file name part of a dropped name.
QString notAFileLine(const QString& name);
QString savedLine(const QString& name);
QString failedLine(const QString& name, const QString& status);

}  // namespace files
