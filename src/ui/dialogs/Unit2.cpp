#include "Unit2.h"

#include "BuildSettings.h"
#include "DialogPlacement.h"
#include "ImageList.h"

#include <QEvent>
#include <QFrame>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <qdrawutil.h>

namespace quenmark::ui {

namespace {

constexpr QSize kClientSize(318, 219);

// White, with a lowered outer and a raised inner bevel of one pixel each.
class BevelPanel : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        qDrawShadePanel(&painter, rect(), palette(), true, 1);
        qDrawShadePanel(&painter, rect().adjusted(1, 1, -1, -1), palette(), false, 1);
    }
};

QPixmap aboutPicture(QSize size, qreal ratio) {
    ensurePictureResources();
    // Through Qt's SVG image plugin, like the window's pictures, so that the SVG library is
    // loaded when the box first opens, not at every start. The whole drawing fills the
    // frame, whatever its proportions.
    QImageReader reader(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(kAboutPicture)));
    reader.setScaledSize(size * ratio);
    QPixmap picture = QPixmap::fromImage(reader.read());
    picture.setDevicePixelRatio(ratio);
    return picture;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QRect place,
                  Qt::Alignment alignment = Qt::AlignLeft, bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAccessibleName(text);
    QFont font(QStringLiteral("Arial"), 8);
    font.setBold(bold);
    label->setFont(font);
    // The panel is white whatever the desktop's colours, so its text stays black.
    QPalette colors = label->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colors.setColor(group, QPalette::WindowText, Qt::black);
    label->setPalette(colors);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignTop);
    label->setGeometry(place);
    return label;
}

// Wrapped lines take the height they need, as a stand-in face may run taller.
void wrap(QLabel& label) {
    label.setWordWrap(true);
    const int needed = label.heightForWidth(label.width());
    if (needed > label.height())
        label.resize(label.width(), needed);
}

} // namespace

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner, fixedDialogFlags()) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(kClientSize);

    auto* panel = new BevelPanel(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(QRect(QPoint(0, 0), kClientSize));

    programIcon_ = new QLabel(panel);
    programIcon_->setObjectName(QStringLiteral("ProgramIcon"));
    programIcon_->setGeometry(10, 10, 127, 199);
    programIcon_->setScaledContents(true);
    programIcon_->setPixmap(aboutPicture(programIcon_->size(), devicePixelRatioF()));
    programIcon_->setAccessibleName(QStringLiteral("Program picture"));
    programIcon_->setAccessibleDescription(QStringLiteral("A click closes the About box"));
    programIcon_->installEventFilter(this);

    wrap(*makeLabel(panel, "ProductName", QStringLiteral("Tessarine, Orvane for Windows"),
                    {144, 8, 153, 41}, Qt::AlignRight, true));
    makeLabel(panel, "Version", QStringLiteral("Version ") + QLatin1String(build::kVersion),
              {241, 56, 56, 14});
    wrap(*makeLabel(panel, "Comments", QStringLiteral("Made by the Quenmark volunteers"),
                    {184, 120, 113, 41}, Qt::AlignRight));
    wrap(*makeLabel(panel, "Label1", QStringLiteral("Free to copy and to share, unchanged."),
                    {180, 152, 117, 28}, Qt::AlignRight));

    copyright_ = makeLabel(panel, "Copyright", QString::fromUtf8(build::kCopyrightHost),
                           {218, 184, 79, 14}, Qt::AlignRight);
    // A longer host grows to the left, keeping the right edge in line with the others.
    const int wide = copyright_->sizeHint().width();
    if (wide > copyright_->width())
        copyright_->setGeometry(
            copyright_->geometry().adjusted(copyright_->width() - wide, 0, 0, 0));
    copyright_->setAccessibleDescription(QStringLiteral("A click opens this web site"));
    copyright_->setCursor(Qt::PointingHandCursor);
    copyright_->installEventFilter(this);

    auto* ok = new QPushButton(QStringLiteral("OK"), panel);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setGeometry(219, 84, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == programIcon_ || watched == copyright_)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A click is a press and release of the left button over the same element.
        if (mouse->button() == Qt::LeftButton &&
            static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint())) {
            if (watched == programIcon_)
                close();
            else
                CopyrightClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
    // Without a Cancel button the box has no answer for Esc.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TAboutBox::CopyrightClick() {
    emit copyrightClicked();
}

void TAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Sent before the window is mapped, so it appears in place.
    centreOnScreen(*this);
}

} // namespace quenmark::ui
