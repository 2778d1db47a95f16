#pragma once
// The About box: a fixed-size picture and credits, closed by OK, Enter, a click
// on the picture or the close box; Esc does nothing, as there is no Cancel.
#include <QDialog>

class QLabel;

namespace quenmark::ui {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* owner);

signals:
    // The main window runs its Halvenor1 item, so the click goes through its error handling.
    void copyrightClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CopyrightClick();

    QLabel* programIcon_ = nullptr;
    QLabel* copyright_ = nullptr;
};

} // namespace quenmark::ui
