/*
 * Carries a termination signal from its handler to the event loop: onSignal writes a byte into a
 * socket pair, the notifier sees it arrive and readSignal runs onClose_. A session-end request
 * calls onClose_ directly. The pair is process-wide and stays open for a later SystemClose.
 */
#include "app/SystemClose.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zr {

namespace {

int signalPipe[2] = {-1, -1};

// Only async-signal-safe work here: one byte into the pipe.
extern "C" void onSignal(int)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

SystemClose::SystemClose(std::function<void()> onClose, QObject* parent)
    : QObject(parent), onClose_(std::move(onClose))
{
    if (signalPipe[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
            return;
        ::fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
        ::fcntl(signalPipe[0], F_SETFL, O_NONBLOCK);
    }
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SystemClose::readSignal);

    // Handlers go in only after the pair exists, so onSignal has a valid descriptor to write to.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);

    // The desktop session ending asks the program to save its work first.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager&) { onClose_(); });
    }
}

SystemClose::~SystemClose()
{
    // The default action returns, so a signal ends the process again.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

void SystemClose::readSignal()
{
    char bytes[16];
    bool any = false;
    // Draining works because the read end does not block; three waiting bytes give one onClose_
    // call.
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0)
        any = true;
    if (any && onClose_)
        onClose_();
}

} // namespace zr
