#pragma once
// The About box: a fixed-size picture and credits, closed by OK, Enter, a click
// on the picture or the close box; Esc does nothing, as there is no Cancel.
#include <QDialog>

class QLabel;

namespace quenmark::ui {

class TForm1;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    // owner: the main window, whose Halvenor1 item the Copyright label runs.
    explicit TAboutBox(TForm1* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CopyrightClick();

    TForm1* owner_;
    QLabel* programIcon_ = nullptr;
    QLabel* copyright_ = nullptr;
};

} // namespace quenmark::ui
