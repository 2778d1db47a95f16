#pragma once
// The window menu (Alt+Space, or a right-click on a bar) and its "Show Menu" item, whose
// check mark is the opposite of the Options menu's "Hide menu": the menu bar follows both.
#include <QObject>

class QAction;
class QMainWindow;
class QMenu;
class QPoint;
class QWidget;

namespace quenmark::ui {

// Identifier of the window menu's "Show Menu" command.
inline constexpr int kShowMenuCommand = 1000;

class WindowMenu : public QObject {
    Q_OBJECT
public:
    // Show Menu is added to the end of contextMenu too.
    WindowMenu(QMainWindow& window, QWidget& menuBar, QAction& hideMenu, QMenu& contextMenu);

    QMenu* menu() const { return menu_; }
    void popup(const QPoint& globalPosition);
    // At the window's top left corner, as Alt+Space opens it.
    void popupAtWindow();
    // The window menu's commands by identifier; true when handled.
    bool systemCommand(int id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void nameSizeItem();

    QMainWindow& window_;
    QMenu* menu_ = nullptr;
    QAction* sizeItem_ = nullptr; // Maximize, or Restore when maximized
    QAction* showMenu_ = nullptr;
};

} // namespace quenmark::ui
