/*
 * Turns changes to the document into accessible descriptions, so that assistive technology can
 * speak what is now shown. A change queues one announce() on the event loop, which puts the
 * summary on the reader widgets and, when the focus is on another widget of the window, lends it
 * to that one too. The borrower's own description is kept and put back once the focus has left it.
 */
#include "ui/ReadingNotice.h"

#include <QAccessible>
#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>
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

} // namespace

ReadingNotice::ReadingNotice(QTextDocument& document, QWidget& window, QList<QWidget*> readers)
    : QObject(&window), document_(document), window_(window), readers_(std::move(readers)) {
    connect(&document_, &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (removed > 0 || added > 0)
            queue();
    });
    connect(qApp, &QApplication::focusChanged, this, [this] { giveBack(); });
}

QString ReadingNotice::summary(const QTextDocument& document) {
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (const QString line = block.text().trimmed(); !line.isEmpty())
            lines << line;
    // With no line that has text the result is empty, and a single one stands alone; three give
    // the first and the count, as in "In the beginning, 3 lines".
    if (lines.size() <= 1)
        return lines.value(0);
    return tr("%1, %n lines", nullptr, static_cast<int>(lines.size())).arg(lines.first());
}

void ReadingNotice::queue() {
    // A command clears and fills the display in several steps; speak once, at the end.
    if (queued_)
        return;
    queued_ = true;
    QMetaObject::invokeMethod(this, &ReadingNotice::announce, Qt::QueuedConnection);
}

void ReadingNotice::announce() {
    // Cleared before the work, so that a later change can queue another announcement.
    queued_ = false;
    const QString text = summary(document_);
    for (QWidget* reader : readers_)
        describe(*reader, text);
    QWidget* focus = window_.focusWidget();
    if (focus && !readers_.contains(focus) && focus->window() == &window_)
        lend(focus, text);
}

void ReadingNotice::lend(QWidget* widget, const QString& text) {
    // Only a new borrower has its description saved: on a repeated loan the widget already carries
    // a summary, and saving that would lose its own text.
    if (borrower_ != widget) {
        giveBack();
        borrower_ = widget;
        borrowerDescription_ = widget->accessibleDescription();
    }
    describe(*widget, text);
}

void ReadingNotice::giveBack() {
    if (borrower_ && !borrower_->hasFocus()) {
        borrower_->setAccessibleDescription(borrowerDescription_);
        borrower_ = nullptr;
    }
}

} // namespace quenmark::ui
