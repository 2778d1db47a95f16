#pragma once
// Every key-down for the main window passes here once: shortcuts first, then
// focus keys, then the reader's key handler, then the focused control.
#include <QObject>

class QKeyEvent;
class QWidget;

namespace quenmark::ui {

class TForm1;

class KeyRouter : public QObject {
    Q_OBJECT
public:
    explicit KeyRouter(TForm1& form);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isFirstReceiver(QObject* watched) const;
    bool onShortcutOverride(QKeyEvent& event);
    bool onKeyPress(QKeyEvent& event);
    bool moveFocus(QKeyEvent& event);

    TForm1& form_;
    // An Alt chord is counted when it first shows up as a shortcut override;
    // its key press, if one follows, must not count again.
    struct Counted {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        quint64 timestamp = 0;
        bool pending = false;
    } counted_;
};

} // namespace quenmark::ui
