#include "app/wordsource.h"

#include "convert/hunspelldictionary.h"

#include <QEventLoop>
#include <QMetaObject>

#include <atomic>
#include <exception>
#include <thread>

namespace app {

WordSource koreanWords()
{
    static std::atomic<bool> loaded{false};
    const quill::HunspellDictionary* korean = quill::HunspellDictionary::korean();
    if (!korean)
        return {nullptr, [] { return true; }, [] {}};
    return {korean, [] { return loaded.load(); }, [korean] {
                korean->load();
                loaded = true;
            }};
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
