#include "KeyRouter.h"

#include "CommandSet.h"
#include "SystemKeymap.h"
#include "VirtualKeyCodes.h"
#include "VirtualKeys.h"
#include "WindowMenu.h"
#include "WrappingMenuBar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

namespace quenmark::ui {

KeyRouter::KeyRouter(Parts parts) : QObject(&parts.window), parts_(std::move(parts)) {}

bool KeyRouter::menuBarShown() const {
    return !parts_.menuBar.isHidden();
}

void KeyRouter::enterMenuBar() {
    if (menuBarShown())
        parts_.menuBar.enterKeyboardMode(0);
}

bool KeyRouter::isFirstReceiver(QObject* watched) const {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &parts_.window)
        return false;
    // NOTE: an application filter sees a key again for every parent it
    // propagates to; only the focus widget (or the window) counts.
    QWidget* focus = parts_.window.focusWidget();
    return focus ? widget == focus : widget == &parts_.window;
}

bool KeyRouter::isPropagation(QObject* watched, const QKeyEvent& event) const {
    auto* widget = qobject_cast<QWidget*>(watched);
    return routed_.event == &event && routed_.type == event.type() &&
           routed_.timestamp == event.timestamp() && routed_.receiver && widget &&
           widget != routed_.receiver && widget->isAncestorOf(routed_.receiver);
}

bool KeyRouter::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type == QEvent::KeyRelease)
        return onKeyRelease(watched, static_cast<QKeyEvent&>(*event));
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    auto& key = static_cast<QKeyEvent&>(*event);
    if (auto* menu = qobject_cast<QMenu*>(watched);
        menu && type == QEvent::KeyPress && menu == QApplication::activePopupWidget())
        return retypeLetter(*menu, key);
    if (isPropagation(watched, key) || !isFirstReceiver(watched))
        return false;
    routed_ = {event, type, key.timestamp(), static_cast<QWidget*>(watched)};
    // A modal dialog or an open menu takes all keys.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    // The menu bar has the keyboard in its keyboard mode.
    if (parts_.menuBar.owns(watched))
        return false;
    return type == QEvent::ShortcutOverride ? onShortcutOverride(key) : onKeyPress(key);
}

bool KeyRouter::onShortcutOverride(QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const int vk = virtualKey(event);
    const int code = shortcutCode(vk, modifiers);
    if (!modifiers.testFlag(Qt::AltModifier) || event.key() == Qt::Key_Alt) {
        // Claim our own shortcuts so no widget's built-in binding takes them.
        if (parts_.commands.hasShortcut(code))
            event.accept();
        return false;
    }
    // NOTE: the menu bar opens a submenu for Alt+letter before any key press
    // arrives, so an Alt chord reaches the key handler from here.
    counted_ = {event.key(), modifiers, event.timestamp(), true};
    altTap_ = false;
    parts_.keyDown(vk);
    if (vk == reader::vk::Space) {
        // Alt+Space: the key handler saw Space; now the window menu.
        QTimer::singleShot(0, &parts_.windowMenu, &WindowMenu::popupAtWindow);
        event.accept();
        return true;
    }
    // Alt and an underlined letter: that menu opens once the key is delivered.
    if (menuBarShown() && parts_.menuBar.openByMnemonic(vk))
        event.accept();
    return false;
}

bool KeyRouter::onKeyPress(QKeyEvent& event) {
    altTap_ = event.key() == Qt::Key_Alt && !event.isAutoRepeat();
    if (counted_.pending && counted_.key == event.key() &&
        counted_.modifiers == event.modifiers() && counted_.timestamp == event.timestamp()) {
        counted_.pending = false;
        return event.key() == Qt::Key_Space;
    }
    counted_.pending = false;

    const int vk = virtualKey(event);
    if (parts_.commands.clickShortcut(shortcutCode(vk, event.modifiers())))
        return true;
    if (moveFocus(event))
        return true;
    parts_.keyDown(vk);
    if (vk == reader::vk::F10 && event.modifiers() == Qt::NoModifier && menuBarShown())
        QTimer::singleShot(0, this, &KeyRouter::enterMenuBar);
    return false;
}

bool KeyRouter::retypeLetter(QMenu& menu, const QKeyEvent& event) {
    // NOTE: QMenu chooses an item by the character a key types, which on a layout
    // without Latin letters is never an underlined letter: the menu gets the key
    // again as the letter of its physical key.
    const int code = physicalVirtualKey(event);
    if (code < 'A' || code > 'Z' || event.text().isEmpty())
        return false;
    const QString letter(QChar(code).toLower());
    if (event.text().compare(letter, Qt::CaseInsensitive) == 0)
        return false;
    QKeyEvent retyped(QEvent::KeyPress, Qt::Key_A + (code - 'A'), event.modifiers(), letter);
    QCoreApplication::sendEvent(&menu, &retyped);
    return true;
}

bool KeyRouter::onKeyRelease(QObject* watched, QKeyEvent& event) {
    // Alt pressed and released with nothing between hands the keyboard to the menu bar.
    if (event.key() != Qt::Key_Alt || !altTap_ || !isFirstReceiver(watched))
        return false;
    altTap_ = false;
    if (!QApplication::activeModalWidget() && !QApplication::activePopupWidget())
        enterMenuBar();
    return false;
}

bool KeyRouter::moveFocus(QKeyEvent& event) {
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // Tab with Ctrl or Alt is a key like any other; Shift only turns it round.
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
        (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier) {
        parts_.moveFocus(key == Qt::Key_Tab && !modifiers.testFlag(Qt::ShiftModifier));
        return true;
    }
    if (parts_.window.focusWidget() != &parts_.panel)
        return false;
    if (key == Qt::Key_Right || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Up) {
        parts_.moveFocus(key == Qt::Key_Right || key == Qt::Key_Down);
        return true;
    }
    return false;
}

} // namespace quenmark::ui
