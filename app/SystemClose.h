#pragma once
// The system ending the program: SIGTERM (shutdown, logout, kill), SIGHUP
// (the terminal or session gone) and the desktop session ending. Each is
// turned into one call on the user-interface thread, which closes the
// logging window the way its close box does.

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace zr {

class SystemClose : public QObject {
    Q_OBJECT
public:
    // Installs the signal handlers; onClose runs on the event loop's thread,
    // once per signal received.
    explicit SystemClose(std::function<void()> onClose, QObject* parent = nullptr);
    ~SystemClose() override;

private:
    void readSignal();
    std::function<void()> onClose_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace zr
