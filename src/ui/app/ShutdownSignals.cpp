#include "ShutdownSignals.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace quenmark::ui {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Shared with the handler, which touches nothing but these and calls only write and _exit.
std::atomic<int> wakeFd{-1};
std::atomic<bool> signalled{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

extern "C" void onShutdownSignal(int number) {
    if (signalled.exchange(true))
        ::_exit(128 + number); // asked twice while closing: the user means it
    const int saved = errno;
    const std::uint64_t one = 1;
    const int fd = wakeFd.load();
    if (fd >= 0) [[maybe_unused]]
        const auto written = ::write(fd, &one, sizeof one);
    errno = saved;
}

void setHandlers(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kSignals) {
        // A signal ignored when we were started (nohup) stays ignored.
        struct sigaction previous {};
        if (::sigaction(number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        ::sigaction(number, &action, nullptr);
    }
}

// A handler on another thread may have read the number before a teardown and write after it:
// the eventfd is never closed, so that write lands in it and never in a file that took over
// its number. One eventfd serves every ShutdownSignals of the process.
int processWakeFd() {
    static const int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return fd;
}

} // namespace

ShutdownSignals::ShutdownSignals(QObject* parent) : QObject(parent) {
    const int fd = processWakeFd();
    if (fd < 0)
        return;              // the signals keep their default action
    std::uint64_t stale = 0; // from a late signal of an earlier instance
    [[maybe_unused]] const auto drained = ::read(fd, &stale, sizeof stale);
    signalled.store(false);
    wakeFd.store(fd);
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ShutdownSignals::onSignal);
    setHandlers(onShutdownSignal);
}

ShutdownSignals::~ShutdownSignals() {
    if (wakeFd.exchange(-1) < 0)
        return;
    setHandlers(SIG_DFL);
    delete notifier_;
}

void ShutdownSignals::onSignal() {
    std::uint64_t count = 0;
    [[maybe_unused]] const auto read =
        ::read(static_cast<int>(notifier_->socket()), &count, sizeof count);
    if (handler_)
        handler_();
}

} // namespace quenmark::ui
