#pragma once
// Answers real modal dialogs: each answer waits for a modal dialog of type T to be open and acts
// on it. A watchdog closes anything left open so that a fault fails the test instead of hanging
// it; every answer asked for must have run by the time the answerer goes, since a dialog that
// never opened would otherwise leave its checks unrun and the test green.
#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace quenmark::ui::testing {

class DialogAnswerer {
public:
    DialogAnswerer() {
        watchdog_.setSingleShot(true);
        QObject::connect(&watchdog_, &QTimer::timeout, [] {
            ADD_FAILURE() << "a dialog stayed open";
            while (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
    }
    ~DialogAnswerer() {
        EXPECT_EQ(ran_, expected_) << "a dialog never opened, so its checks never ran";
    }
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;
    DialogAnswerer(DialogAnswerer&&) = delete;
    DialogAnswerer& operator=(DialogAnswerer&&) = delete;

    template <typename T> void whenOpen(std::function<void(T&)> action) {
        watchdog_.start(5'000);
        ++expected_;
        auto* poll = new QTimer(&scope_);
        QObject::connect(poll, &QTimer::timeout, [this, poll, action] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            ++ran_;
            action(*dialog);
        });
        poll->start(5);
    }

private:
    QObject scope_;
    QTimer watchdog_;
    int expected_ = 0;
    int ran_ = 0;
};

} // namespace quenmark::ui::testing
