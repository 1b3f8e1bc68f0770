// While a conversion or a save runs, the window keeps painting but takes no user input, so
// no command starts inside another and nothing of one file's run reaches another's.
#pragma once

#include <QObject>

#include <functional>
#include <vector>

class QWidget;

namespace app {

class InputHold final : public QObject {
public:
    explicit InputHold(QWidget* window);
    ~InputHold() override;

    bool held() const { return depth_ > 0; }
    // Runs once the outermost hold has ended, in the order given; dropped when the window
    // was closed meanwhile.
    void afterwards(std::function<void()> action);

    // Holds input for its lifetime; holds nest. Presses, keys, wheel turns, shortcuts and
    // context menus are refused; a close of the window waits until the last hold ends.
    class Scope {
    public:
        explicit Scope(InputHold& hold);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        InputHold& hold_;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void release();

    QWidget* window_;
    int depth_ = 0;
    bool closeWaiting_ = false;
    std::vector<std::function<void()>> waiting_;
};

}  // namespace app
