/*
 * Ties the Korean dictionary to the callbacks of a word source, words the reason when it gives no
 * help, and lets slow work such as its load run on a second thread while events go on.
 */
#include "app/wordsource.h"

#include "adapters/hunspell/hunspelldictionary.h"

#include <QEventLoop>
#include <QMetaObject>

#include <exception>
#include <thread>

namespace app {

WordSource koreanWords()
{
    using State = quill::HunspellDictionary::State;
    const quill::HunspellDictionary* korean = quill::HunspellDictionary::korean();
    if (!korean)
        return {nullptr, [] { return true; }, [] {}};
    // A failed read counts as ready too, since ready only tests for NotRead; unreadable then tells
    // failure from success.
    return {korean, [korean] { return korean->state() != State::NotRead; }, [korean] { korean->load(); },
            [korean] { return korean->state() == State::Unreadable; }};
}

QString WordSource::problem() const
{
    if (words && !unreadable())
        return {};
    if (words)
        return QStringLiteral("한국어 사전을 읽을 수 없어 파일 안의 낱말로만 판별합니다");
    return quill::HunspellDictionary::supported() ? QStringLiteral("한국어 사전(hunspell-ko)이 없어 파일 안의 낱말로만 판별합니다")
                                                  : QStringLiteral("한국어 사전 없이 빌드되어 파일 안의 낱말로만 판별합니다");
}

void runOffThread(const std::function<void()>& work)
{
    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued: delivered once the loop runs, even when the work ends before it starts.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // Joining first makes the worker's write to failure visible here, and destroying a thread
    // still joinable would end the program.
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace app
