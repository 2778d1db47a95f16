#include "FontColorDialog.h"

#include "QtDialogSettingsOff.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QValidator>
#include <algorithm>

namespace quenmark::ui {

namespace {

// NOTE: Qt's font dialog looks for the initial style by a generic name ("Normal",
// "Bold Italic") and otherwise selects the first style listed, which for a family
// whose upright style is named "Roman" or "Book" can be bold italic. Naming the
// style the font engine matches avoids that.
QFont withMatchedStyleName(QFont font) {
    if (!font.styleName().isEmpty())
        return font;
    const QString family = font.family();
    const QString matched = QFontInfo(font).styleName();
    if (QFontDatabase::styles(family).contains(matched) &&
        QFontDatabase::bold(family, matched) == (font.weight() > QFont::Normal) &&
        QFontDatabase::italic(family, matched) == font.italic())
        font.setStyleName(matched);
    return font;
}

// A size in points: digits only, up to the largest int.
class SizeValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& /*position*/) const override {
        if (!std::all_of(input.cbegin(), input.cend(),
                         [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return Invalid;
        bool fits = false;
        const int size = input.toInt(&fits);
        if (input.isEmpty() || (fits && size == 0))
            return Intermediate;
        return fits ? Acceptable : Invalid;
    }
};

// Qt's font dialog has no colour choice: it is embedded here without its own
// buttons, and a colour button joins its effects group.
class FontColorDialog : public QDialog {
public:
    FontColorDialog(QWidget* parent, const FontChoice& initial)
        : QDialog(parent), fonts_(new QFontDialog(this)), colorButton_(new QPushButton(this)),
          color_(initial.color), initialSize_(initial.font.pointSize()) {
        setObjectName(QStringLiteral("FontDialog"));
        setWindowTitle(QStringLiteral("Font"));

        fonts_->setObjectName(QStringLiteral("fonts"));
        fonts_->setWindowFlags(Qt::Widget);
        fonts_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
        takeEverySize();
        fonts_->setCurrentFont(withMatchedStyleName(initial.font));
        // The dialog shows a face it does not list as another one; unless the user
        // picks a face, the one given comes back.
        initialFamily_ = initial.font.family();
        shownFamily_ = fonts_->currentFont().family();
        fonts_->installEventFilter(this);
        // NOTE: the embedded dialog closes itself on Esc, and on Enter in its lists.
        connect(fonts_, &QDialog::accepted, this, &QDialog::accept);
        connect(fonts_, &QDialog::rejected, this, &QDialog::reject);

        colorButton_->setObjectName(QStringLiteral("color"));
        colorButton_->setText(QStringLiteral("C&olour..."));
        colorButton_->setAccessibleName(QStringLiteral("Colour"));
        colorButton_->setAutoDefault(false);
        showColor();
        connect(colorButton_, &QPushButton::clicked, this, [this] {
            const QtDialogSettingsOff guard;
            const QColor chosen = QColorDialog::getColor(color_, this, QStringLiteral("Colour"),
                                                         QColorDialog::DontUseNativeDialog);
            if (chosen.isValid()) {
                color_ = chosen;
                showColor();
            }
        });

        auto* buttons = new QDialogButtonBox(this);
        auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
        ok->setObjectName(QStringLiteral("ok"));
        ok->setDefault(true);
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)
            ->setObjectName(QStringLiteral("cancel"));
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(fonts_);
        if (auto* effects = effectsLayout())
            effects->addWidget(colorButton_);
        else
            layout->addWidget(colorButton_, 0, Qt::AlignLeft);
        layout->addWidget(buttons);
    }

    FontChoice choice() const {
        QFont font = fonts_->currentFont();
        // Style is bold or not, nothing finer; a style name ("Bold") left in the
        // font would also outlive a later setBold(false).
        const bool bold = font.weight() > QFont::Normal;
        font.setStyleName(QString());
        font.setBold(bold);
        // No size typed leaves the size as it was.
        const int size = typedSize() > 0 ? typedSize() : initialSize_;
        if (size > 0)
            font.setPointSize(size);
        if (font.family() == shownFamily_)
            font.setFamily(initialFamily_);
        return {font, color_};
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // NOTE: Enter that reaches the embedded font dialog finds no default button there.
        if (watched == fonts_ && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
            if (modifiers == Qt::NoModifier &&
                (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                accept();
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    }

private:
    // NOTE: Qt's font dialog bounds its size field at 512 points (no fourth digit can be
    // typed), and takes an empty field or 0 as its default size. Here the field takes every
    // size an int holds; the display draws no larger than it can lay out.
    void takeEverySize() {
        for (auto* edit : fonts_->findChildren<QLineEdit*>()) {
            if (edit->validator() != nullptr && !edit->isReadOnly()) {
                sizeField_ = edit;
                edit->setValidator(new SizeValidator(edit));
            }
        }
    }

    // The size typed, or 0 when there is none.
    int typedSize() const { return sizeField_ != nullptr ? sizeField_->text().toInt() : 0; }

    // The layout of the group that holds the underline and strike-out boxes.
    QBoxLayout* effectsLayout() const {
        for (auto* group : fonts_->findChildren<QGroupBox*>()) {
            if (!group->findChildren<QCheckBox*>().isEmpty())
                return qobject_cast<QBoxLayout*>(group->layout());
        }
        return nullptr;
    }

    void showColor() {
        const int side = colorButton_->fontMetrics().height();
        QPixmap swatch(side, side);
        swatch.fill(color_.isValid() ? color_ : QColor(Qt::black));
        colorButton_->setIcon(swatch);
    }

    QFontDialog* fonts_;
    QPushButton* colorButton_;
    QColor color_;
    QString initialFamily_;
    QString shownFamily_;
    int initialSize_ = 0;
    QLineEdit* sizeField_ = nullptr;
};

} // namespace

std::optional<FontChoice> askFontAndColor(QWidget* parent, const FontChoice& initial) {
    FontColorDialog dialog(parent, initial);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

} // namespace quenmark::ui
