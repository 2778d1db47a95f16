/*
 * Builds a modal prompt around a single edit box and hands its content back as an optional string.
 * The static ask runs the whole cycle: it constructs the prompt on the stack, blocks in exec, and
 * reads the text before the prompt and its child widgets are destroyed.
 */
#include "LinePrompt.h"

#include "DialogPlacement.h"
#include "TypedText.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quenmark::ui {

LinePrompt::LinePrompt(QWidget* parent, const QString& caption, const QString& label,
                       const QString& initialText)
    : QDialog(parent, fixedDialogFlags()), edit_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("LinePrompt"));
    setWindowTitle(caption);

    auto* prompt = new QLabel(label, this);
    // Markup characters in the label appear as typed.
    prompt->setTextFormat(Qt::PlainText);
    prompt->setBuddy(edit_);

    edit_->setObjectName(QStringLiteral("edit"));
    edit_->setAccessibleName(label);
    // An initial text beyond this limit is cut to it, so OK can return less than was passed in.
    edit_->setMaxLength(reader::kMaxTypedLength);
    edit_->setText(initialText);
    // The first key typed replaces the whole initial text.
    edit_->selectAll();
    edit_->setMinimumWidth(edit_->fontMetrics().averageCharWidth() * 40);

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(edit_);
    layout->addWidget(buttons);
    // The window follows its layout's size hint, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    edit_->setFocus();
}

QString LinePrompt::text() const {
    return edit_->text();
}

std::optional<QString> LinePrompt::ask(QWidget* parent, const QString& caption,
                                       const QString& label, const QString& initialText) {
    LinePrompt prompt(parent, caption, label, initialText);
    // OK on an emptied box still returns a string, an empty one; only a dismissed prompt gives
    // nullopt.
    if (prompt.exec() != QDialog::Accepted)
        return std::nullopt;
    return prompt.text();
}

void LinePrompt::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // QDialog centres itself over its parent; this prompt belongs in the middle of the screen.
    centreOnScreen(*this);
}

} // namespace quenmark::ui
