#pragma once
// The window's menu bar. Its titles wrap onto further rows when the window is
// too narrow, so every menu stays in reach; the keyboard works it as a native
// bar: Alt tap or F10 highlights the first title, arrows move, Enter or Down
// opens, Esc steps back, Alt+letter opens that menu.
#include "MenuTitle.h"

#include <QPointer>
#include <QWidget>

class QKeyEvent;
class QMenu;

namespace quenmark::ui {

class WrappingMenuBar : public QWidget {
    Q_OBJECT
public:
    explicit WrappingMenuBar(QWidget* parent = nullptr);

    void addMenu(QMenu* menu);
    int count() const { return static_cast<int>(titles_.size()); }
    MenuTitle* title(int index) const { return titles_.value(index); }

    // Keyboard mode: one title highlighted and focused, no menu open.
    void enterKeyboardMode(int index = 0);
    void leaveKeyboardMode();
    bool inKeyboardMode() const { return keyboardMode_; }
    // The highlighted title, -1 for none; it is also the open one while a menu is open.
    int highlighted() const { return active_; }
    QMenu* openMenu() const;
    void openMenu(int index, bool byKeyboard);
    // Opens, once the current key is delivered, the menu whose title underlines the letter
    // of this virtual-key code.
    bool openByMnemonic(int key);
    // The bar, one of its titles or one of its menus.
    bool owns(const QObject* object) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class MenuTitle;
    void titleClicked(int index);
    bool titleKey(QKeyEvent& key);
    bool titleKeyRelease(QKeyEvent& key);
    bool menuKey(QMenu* menu, QKeyEvent& key);
    void menuClosing(int index);
    int mnemonicIndex(int key) const;
    // Places the titles in rows for this width (when apply) and gives the height.
    int placeTitles(int width, bool apply) const;
    void refresh();

    QList<MenuTitle*> titles_;
    int active_ = -1;
    int open_ = -1;
    bool keyboardMode_ = false;
    bool escaping_ = false;
    bool switching_ = false;
    bool altArmed_ = false;
    QPointer<QWidget> focusBefore_;
};

} // namespace quenmark::ui
