// The companion's messages in the user's language: Korean under a Korean locale, English (as
// written in the code) otherwise. Each text is marked for lupdate by a call to translate with
// the context "cli" and a string literal; the Korean is cli/translations/quillmend-convert_ko.ts,
// compiled by lrelease and built in as a resource, so the build tree and the installed program
// speak alike.
//
// A QTranslator asked directly, not one installed in a QCoreApplication: the tests run the
// companion in their own process without one, and an application object would also set the C
// library's locale from the environment, which changes how numbers print in the reports.
#pragma once

#include "convert/convert.h"

#include <QString>

#include <string>
#include <string_view>

namespace platform {
class UserError;
}

namespace cli {

// True when the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty starts with "ko".
bool koreanLocale();

// The text in the user's language, with %n made n where n is given (n >= 0); an English text
// marks its plural with "(s)".
QString translate(const char* context, const char* source, const char* disambiguation = nullptr, int n = -1);

// UTF-8 for the streams, and back.
inline std::string utf8(const QString& text)
{
    return text.toStdString();
}
inline QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The engine's refusal, which the window shows in Korean, in the user's language.
QString refusalMessage(quill::Refusal refusal);

// A file error as the error box words it, with its full stop, in the user's language; the
// system's own description of the cause stays as the system gives it.
QString errorMessage(const platform::UserError& error);

// Inside a catch: what is being handled, worded as errorMessage words a file error.
QString currentErrorMessage();

// The window's size report ("[name] : 1.14Kb > 1.13Kb, 0.43% ...") in the user's language.
QString sizeReport(std::string_view name, std::size_t sourceSize, std::size_t resultSize);

}  // namespace cli
