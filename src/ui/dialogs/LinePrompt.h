#pragma once
// The one-line prompt: a caption, a label and one edit box of at most
// reader::kMaxTypedLength characters, answered with OK (Enter) or Cancel (Esc, close box).
#include <QDialog>
#include <QString>
#include <optional>

class QLineEdit;

namespace quenmark::ui {

class LinePrompt : public QDialog {
    Q_OBJECT
public:
    LinePrompt(QWidget* parent, const QString& caption, const QString& label,
               const QString& initialText);

    QString text() const;

    // Shows the prompt modally: the edited text on OK, nothing otherwise.
    static std::optional<QString> ask(QWidget* parent, const QString& caption, const QString& label,
                                      const QString& initialText);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* edit_;
};

} // namespace quenmark::ui
