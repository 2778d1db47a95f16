#pragma once
// The modeless find dialog: a search text, two choices and a direction (which the
// search does not follow). Each press of Find Next asks the main window to search once.
#include <QDialog>
#include <QPoint>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace quenmark::ui {

class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent);

    // Shows the dialog where it was last closed, or only brings it to the front
    // when it is already shown.
    void showOrRaise();

    QString findText() const;
    bool matchCase() const;
    bool wholeWord() const;

signals:
    void findNext();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QLineEdit* text_;
    QCheckBox* matchCase_;
    QCheckBox* wholeWord_;
    QPushButton* findNext_;
    std::optional<QPoint> place_; // where it was when last closed
};

} // namespace quenmark::ui
