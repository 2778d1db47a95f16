/*
 * Builds the modeless Find box and looks after where it appears. The widgets themselves hold the
 * text and the options, and the accessors read them at the time of the call. showOrRaise puts a
 * first opening beside the owner window; after that, hideEvent records the position at closing and
 * the next opening goes back to it.
 */
#include "FindDialog.h"

#include "TypedText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace quenmark::ui {

FindDialog::FindDialog(QWidget* parent)
    : QDialog(parent), text_(new QLineEdit(this)),
      matchCase_(new QCheckBox(QStringLiteral("Match &case"), this)),
      wholeWord_(new QCheckBox(QStringLiteral("Match &whole word only"), this)),
      findNext_(new QPushButton(QStringLiteral("&Find Next"), this)) {
    setObjectName(QStringLiteral("FindDialog1"));
    setWindowTitle(QStringLiteral("Find"));
    setModal(false);
    // A small tool window: a title and a close box, no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* label = new QLabel(QStringLiteral("Fi&nd what:"), this);
    label->setBuddy(text_);
    text_->setObjectName(QStringLiteral("findText"));
    text_->setMaxLength(reader::kMaxTypedLength);
    matchCase_->setObjectName(QStringLiteral("matchCase"));
    wholeWord_->setObjectName(QStringLiteral("wholeWord"));
    auto* up = new QRadioButton(QStringLiteral("&Up"), this);
    up->setObjectName(QStringLiteral("up"));
    auto* down = new QRadioButton(QStringLiteral("&Down"), this);
    down->setObjectName(QStringLiteral("down"));
    down->setChecked(true);

    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    auto* directions = new QHBoxLayout(direction);
    // The layout moves both buttons into the group box, and radio buttons with the same parent
    // exclude each other.
    directions->addWidget(up);
    directions->addWidget(down);

    findNext_->setObjectName(QStringLiteral("findNext"));
    findNext_->setDefault(true);
    // textChanged reports only later changes, so the button has to start disabled to match the
    // empty text.
    findNext_->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    // An auto-default button takes over Enter while it has the focus; without this, Enter could
    // cancel.
    cancel->setAutoDefault(false);

    auto* choices = new QVBoxLayout;
    choices->addStretch(1);
    choices->addWidget(wholeWord_);
    choices->addWidget(matchCase_);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(text_, 0, 1, 1, 2);
    grid->addWidget(findNext_, 0, 3);
    grid->addLayout(choices, 1, 0, 1, 2);
    grid->addWidget(direction, 1, 2);
    grid->addWidget(cancel, 1, 3, Qt::AlignTop);
    grid->setColumnStretch(1, 1);
    // The box keeps to the layout's size and cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // An empty text has nothing to find.
    connect(text_, &QLineEdit::textChanged, this,
            [this](const QString& text) { findNext_->setEnabled(!text.isEmpty()); });
    connect(findNext_, &QPushButton::clicked, this, &FindDialog::findNext);
    // reject hides the box, so the text and choices are still there when it is shown again.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FindDialog::showOrRaise() {
    if (!isVisible()) {
        if (place_) {
            move(*place_);
        } else if (QWidget* owner = parentWidget()) {
            // First time: beside the main window, so that it hides no found text.
            adjustSize();
            const QRect area = owner->screen()->availableGeometry();
            const QRect frame = owner->frameGeometry();
            QPoint at(frame.right() + 8, frame.top());
            // In an area from 0 to 1919, an owner spanning 700 to 1700 and a box 400 wide give
            // 1708 + 400, which is too far, so the box goes left to 700 - 400 - 8 = 292. The
            // area's left edge is the limit.
            if (at.x() + width() > area.right())
                at.setX(std::max(area.left(), frame.left() - width() - 8));
            // The inner max covers a box taller than the area: std::clamp needs an upper bound no
            // lower than the first, and the box then starts at the top.
            at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height())));
            move(at);
        }
        show();
    }
    raise();
    activateWindow();
    text_->setFocus(Qt::OtherFocusReason);
    // Done for a box already open too, so typing replaces the old text.
    text_->selectAll();
}

QString FindDialog::findText() const {
    return text_->text();
}
bool FindDialog::matchCase() const {
    return matchCase_->isChecked();
}
bool FindDialog::wholeWord() const {
    return wholeWord_->isChecked();
}

void FindDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // A spontaneous hide comes from the window system, for example on minimising, and does not
    // count as closing.
    if (!event->spontaneous())
        place_ = pos();
}

} // namespace quenmark::ui
