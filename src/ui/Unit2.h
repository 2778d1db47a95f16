#pragma once
// The About box.
#include <QDialog>

namespace quenmark::ui {

class TForm1;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(TForm1* owner);
};

} // namespace quenmark::ui
