/*
 * Words what the program tells its user: refusals, file errors, caught exceptions and size
 * reports. The fixed wordings go through translate, which asks one translator kept for the whole
 * process and falls back to the English literal it was given. Callers fill in %1 and later places
 * afterwards, so file names and system texts never pass through the lookup.
 */
#include "cli/messages.h"

#include "platform/usererror.h"

#include <QTranslator>

#include <cstdlib>
#include <exception>
#include <memory>
#include <new>

namespace cli {
namespace {

// Decided once, at the first call, and null is kept too: a locale changed later in the process has
// no effect. A failed load ends in English just as another locale does.
const QTranslator* korean()
{
    static const std::unique_ptr<QTranslator> translator = []() -> std::unique_ptr<QTranslator> {
        if (!koreanLocale())
            return nullptr;
        auto loaded = std::make_unique<QTranslator>();
        if (!loaded->load(QStringLiteral(":/i18n/quillmend-convert_ko.qm")))
            return nullptr;
        return loaded;
    }();
    return translator.get();
}

}  // namespace

bool koreanLocale()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset, but the first one with a value decides alone:
        // LC_ALL=C with LANG=ko_KR.UTF-8 gives false.
        if (value && *value)
            return std::string_view(value).starts_with("ko");
    }
    return false;
}

QString translate(const char* context, const char* source, const char* disambiguation, int n)
{
    const QTranslator* translator = korean();
    QString text = translator ? translator->translate(context, source, disambiguation, n) : QString();
    // Also empty when the translator has no entry for this text.
    if (text.isEmpty()) {
        text = QString::fromUtf8(source);
        // The English text marks its plural with "(s)".
        if (n >= 0)
            text.replace(QStringLiteral("(s)"), n == 1 ? QString() : QStringLiteral("s"));
    }
    // A translator asked directly leaves %n in place. Replacing it before the caller's arg() keeps
    // a "%n" inside a file name intact.
    if (n >= 0)
        text.replace(QStringLiteral("%n"), QString::number(n));
    return text;
}

QString refusalMessage(quill::Refusal refusal)
{
    switch (refusal) {
    case quill::Refusal::Empty:
        return translate("cli", "There is nothing to convert.");
    case quill::Refusal::TooFewLines:
        return translate("cli", "Check the file's content and its code page.");
    case quill::Refusal::None:
        break;
    }
    return {};
}

QString errorMessage(const platform::UserError& error)
{
    QString text;
    switch (error.kind()) {
    case platform::UserError::Kind::CannotOpen:
        // One arg() call with both values, since chained calls would take a "%2" in the path for a
        // place to fill.
        text = translate("cli", "Cannot open file \"%1\". %2").arg(error.path(), error.cause());
        break;
    case platform::UserError::Kind::CannotCreate:
        text = translate("cli", "Cannot create file \"%1\". %2").arg(error.path(), error.cause());
        break;
    case platform::UserError::Kind::CannotWrite:
        text = translate("cli", "Cannot write file \"%1\". %2").arg(error.path(), error.cause());
        break;
    case platform::UserError::Kind::MemoCapacity:
        text = translate("cli", "Text exceeds memo capacity");
        break;
    case platform::UserError::Kind::Other:
        text = error.text();
        break;
    }
    return platform::boxText(text);
}

QString currentErrorMessage()
{
    try {
        // Rethrows the exception being handled; with none, this ends the program through
        // std::terminate.
        throw;
    } catch (const platform::UserError& e) {
        return errorMessage(e);
    } catch (const std::bad_alloc&) {
        return platform::boxText(translate("cli", "Out of memory"));
    } catch (const std::exception& e) {
        return platform::boxText(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return platform::boxText(translate("cli", "Unknown error"));
    }
}

QString sizeReport(std::string_view name, std::size_t sourceSize, std::size_t resultSize)
{
    const quill::SizeFigures f = quill::sizeFigures(sourceSize, resultSize);
    return translate("cli", "[%1] : %2 > %3, %4% saved")
        .arg(fromUtf8(name), fromUtf8(f.source), fromUtf8(f.result), fromUtf8(f.saved));
}

}  // namespace cli
