#pragma once
// SIGTERM, SIGINT and SIGHUP (kill, a closing terminal, the end of a session) run a handler on
// the event loop instead of ending the process, so the window can close as its close box does.
// A second one before the process has ended ends it at once.
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace quenmark::ui {

class ShutdownSignals : public QObject {
    Q_OBJECT
public:
    // One per process: the signal handlers are the process's own.
    explicit ShutdownSignals(QObject* parent = nullptr);
    ~ShutdownSignals() override;
    ShutdownSignals(const ShutdownSignals&) = delete;
    ShutdownSignals& operator=(const ShutdownSignals&) = delete;

    // What a first signal does; an empty handler lets it pass unanswered.
    void setHandler(std::function<void()> handler) { handler_ = std::move(handler); }

private:
    void onSignal();

    std::function<void()> handler_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace quenmark::ui
