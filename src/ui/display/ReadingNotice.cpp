#include "ReadingNotice.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLibraryInfo>
#include <QTextBlock>
#include <QTextDocument>
#include <QVersionNumber>
#include <QWidget>

namespace quenmark::ui {

namespace {

void describe(QWidget& widget, const QString& text) {
    if (widget.accessibleDescription() != text) {
        widget.setAccessibleDescription(text); // tells assistive technology itself
        return;
    }
    // The same text again (Home on the first verse): the listener pressed a key and
    // waits to hear what is shown.
    QAccessibleEvent event(&widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

// An invisible notification of the window: assistive technology reads its name when
// it shows.
class Herald : public QWidget {
public:
    explicit Herald(QWidget& window) : QWidget(&window) {
        setObjectName(QStringLiteral("ReadingHerald"));
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, 0, 0);
        show();
    }
};

QAccessibleInterface* heraldInterface(const QString&, QObject* object) {
    if (auto* herald = dynamic_cast<Herald*>(object))
        return new QAccessibleWidget(herald, QAccessible::Notification);
    return nullptr;
}

// NOTE: Qt's AT-SPI bridge before 6.5 sends a name or description change with a
// reference to the object instead of the new text, and Orca (43) then says nothing.
// Orca does speak a notification that shows, reading its name from the object.
bool descriptionsArriveWithoutText() {
    return QLibraryInfo::version() < QVersionNumber(6, 5);
}

} // namespace

ReadingNotice::ReadingNotice(QTextDocument& document, QWidget& window, QList<QWidget*> describers)
    : QObject(&window), document_(document), window_(window), describers_(std::move(describers)) {
    connect(&document_, &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (removed > 0 || added > 0)
            queue();
    });
    connect(qApp, &QApplication::focusChanged, this, [this] { giveBack(); });
    if (descriptionsArriveWithoutText()) {
        QAccessible::installFactory(heraldInterface); // once, however often it is asked
        herald_ = new Herald(window_);
    }
}

QString ReadingNotice::summary(const QTextDocument& document) {
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (const QString line = block.text().trimmed(); !line.isEmpty())
            lines << line;
    if (lines.size() <= 1)
        return lines.value(0);
    return QStringLiteral("%1, %2 lines").arg(lines.first(), QString::number(lines.size()));
}

void ReadingNotice::queue() {
    // A command clears and fills the display in several steps; speak once, at the end.
    if (queued_)
        return;
    queued_ = true;
    QMetaObject::invokeMethod(this, &ReadingNotice::announce, Qt::QueuedConnection);
}

void ReadingNotice::announce() {
    queued_ = false;
    const QString text = summary(document_);
    for (QWidget* describer : describers_)
        describe(*describer, text);
    QWidget* focus = window_.focusWidget();
    if (focus && !describers_.contains(focus) && focus->window() == &window_)
        lend(focus, text);
    herald(text);
}

void ReadingNotice::lend(QWidget* widget, const QString& text) {
    if (borrower_ != widget) {
        giveBack();
        borrower_ = widget;
        borrowerDescription_ = widget->accessibleDescription();
    }
    describe(*widget, text);
}

void ReadingNotice::herald(const QString& text) {
    if (!herald_ || text.isEmpty())
        return;
    herald_->setAccessibleName(text);
    // Shown again for each text, the same one too, as a description change is.
    QAccessibleEvent event(herald_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

void ReadingNotice::giveBack() {
    if (borrower_ && !borrower_->hasFocus()) {
        borrower_->setAccessibleDescription(borrowerDescription_);
        borrower_ = nullptr;
    }
}

} // namespace quenmark::ui
