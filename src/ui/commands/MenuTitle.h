#pragma once
// One title of the wrapping menu bar.
#include <QSize>
#include <QString>
#include <QWidget>

class QMenu;

namespace quenmark::ui {

class WrappingMenuBar;

// One title of the bar; it draws itself as the style draws a menu bar item.
class MenuTitle : public QWidget {
    Q_OBJECT
public:
    MenuTitle(QMenu* menu, WrappingMenuBar* bar);
    QMenu* menu() const { return menu_; }
    QString text() const;
    int index() const;
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QMenu* menu_;
    WrappingMenuBar* bar_;
    // The bar lays itself out many times while the window is built; measuring the
    // text each time showed in start-up time.
    mutable QString hintText_;
    mutable QSize hint_;
};

} // namespace quenmark::ui
