#include "app/wordsource.h"

#include "convert/hunspelldictionary.h"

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
    return {korean, [korean] { return korean->state() != State::NotRead; }, [korean] { korean->load(); },
            [korean] { return korean->state() == State::Unreadable; }};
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
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace app
