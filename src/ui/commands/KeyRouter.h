#pragma once
// Every key-down for the main window passes here once: shortcuts first, then
// focus keys, then the reader's key handler, then the focused control.
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QMenu;
class QWidget;

namespace quenmark::ui {

class CommandSet;
class WindowMenu;
class WrappingMenuBar;

class KeyRouter : public QObject {
    Q_OBJECT
public:
    struct Parts {
        QWidget& window;
        const CommandSet& commands;
        WrappingMenuBar& menuBar;
        WindowMenu& windowMenu;
        const QWidget& panel; // the reading panel, where arrows move the focus
        std::function<void(int virtualKey)> keyDown; // the reader's key handler
        std::function<void(bool forward)> moveFocus;
    };
    explicit KeyRouter(Parts parts);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isFirstReceiver(QObject* watched) const;
    bool onShortcutOverride(QKeyEvent& event);
    bool onKeyPress(QKeyEvent& event);
    bool onKeyRelease(QObject* watched, QKeyEvent& event);
    bool retypeLetter(QMenu& menu, const QKeyEvent& event);
    bool moveFocus(QKeyEvent& event);

    bool isPropagation(QObject* watched, const QKeyEvent& event) const;
    bool menuBarShown() const;
    // Highlights the first menu for choice by arrow keys, as F10 does.
    void enterMenuBar();

    Parts parts_;
    // The event routed last and where it arrived first: the key handler may move the
    // focus, so a parent that the same event reaches next must not count it again.
    struct Routed {
        const QEvent* event = nullptr;
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        QPointer<QWidget> receiver;
    } routed_;
    // An Alt chord is counted when it first shows up as a shortcut override;
    // its key press, if one follows, must not count again.
    struct Counted {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        quint64 timestamp = 0;
        bool pending = false;
    } counted_;
    // Alt went down alone and nothing else has happened since.
    bool altTap_ = false;
};

} // namespace quenmark::ui
