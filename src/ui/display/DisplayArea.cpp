#include "DisplayArea.h"

#include "BookText.h"
#include "DisplayAccessible.h"
#include "DisplayExport.h"
#include "LayoutLimit.h"
#include "Windows1252.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QtMath>
#include <algorithm>
#include <utility>

namespace quenmark::ui {

namespace {

// Each line decoded and followed by a paragraph break, which QTextCursor::insertText turns
// into a new block with the block format at the cursor.
QString decodeLines(std::span<const std::string_view> lines) {
    qsizetype size = 0;
    for (std::string_view line : lines)
        size += static_cast<qsizetype>(line.size()) + 1;
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    for (std::string_view line : lines) {
        for (char byte : line)
            *out++ = QChar(static_cast<char16_t>(
                book::windows1252CodePoint(static_cast<unsigned char>(byte))));
        *out++ = QChar::ParagraphSeparator;
    }
    return text;
}

} // namespace

DisplayArea::DisplayArea(QWidget* parent)
    : QTextEdit(parent), askedFont_(font()),
      colors_(*this, [this](const QColor& resolved) { emit backgroundColorChanged(resolved); }) {
    for (std::string_view line : book::wholeBookLines())
        longestText_ += static_cast<qsizetype>(line.size()) + 1;
    DisplayAccessible::install();
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    colors_.apply();
}

void DisplayArea::showLines(std::span<const std::string_view> lines, reader::Placement placement) {
    beginUpdate();
    clear();
    // One insertion for all of them: an insertion per line costs more than their layout.
    appendText(decodeLines(lines));
    if (placement.caret == reader::CaretAt::Start) {
        setCaret(0);
        requestScroll(Scroll::Caret);
    }
    endUpdate();
}

void DisplayArea::clear() {
    // NOTE: QTextDocument::clear, at the start of an edit block, makes the text inserted
    // after it count as a new document, which Qt lays out lazily: the visible part first,
    // the rest in idle time. Removing the text through a cursor instead makes the end of
    // the edit block lay out every line before anything is drawn. So a clear always comes
    // at the start of an edit block: after lines appended in this update, the update's
    // block starts again.
    if (updateDepth_ > 0 && changedInUpdate_) {
        batch_.endEditBlock();
        batch_.beginEditBlock();
        changedInUpdate_ = false;
    }
    document()->clear();
    scrollPending_ = Scroll::None;
}

void DisplayArea::beginUpdate() {
    if (updateDepth_++ > 0)
        return;
    setUpdatesEnabled(false);
    changedInUpdate_ = false;
    // NOTE: every size the layout reports makes QTextEdit show or hide its scroll bar and
    // lay out the visible lines again at the new width; in the middle of an update (the
    // text cleared, then filled) that flips the bar several times. The size is handed
    // over once, at the end.
    document()->documentLayout()->blockSignals(true);
    // One edit block for the whole update: the layout then runs once, not per line.
    batch_ = QTextCursor(document());
    batch_.beginEditBlock();
}

void DisplayArea::endUpdate() {
    if (updateDepth_ == 0 || --updateDepth_ > 0)
        return;
    batch_.endEditBlock();
    batch_ = QTextCursor();
    document()->documentLayout()->blockSignals(false);
    const Scroll pending = std::exchange(scrollPending_, Scroll::None);
    if (pending == Scroll::Caret)
        showCaret();
    else if (pending == Scroll::Appended)
        showAppended();
    else
        handOverSize();
    releaseScrollBar();
    setUpdatesEnabled(true); // repaints
}

bool DisplayArea::updating() const {
    return updateDepth_ > 0;
}

void DisplayArea::appendLine(std::string_view line) {
    appendText(decodeLines(std::span(&line, 1)));
}

void DisplayArea::appendText(const QString& text) {
    reserveScrollBar(text);
    QTextCursor cursor = editCursor();
    cursor.movePosition(QTextCursor::End);
    const int from = cursor.position();
    cursor.insertText(text, QTextCharFormat());
    changedInUpdate_ = true;
    // A caret already at the end moves along with the insertion; setting it again on
    // every append would lay out the view each time.
    QTextCursor caret = textCursor();
    if (caret.hasSelection() || !caret.atEnd()) {
        caret.movePosition(QTextCursor::End);
        setCursorKeepingScroll(caret);
    }
    // Lines appended one after another in an update show together, from the first.
    if (scrollPending_ != Scroll::Appended)
        appendedFrom_ = from;
    requestScroll(Scroll::Appended);
    if (updateDepth_ == 0)
        releaseScrollBar();
}

void DisplayArea::reserveScrollBar(const QString& appended) {
    // NOTE: when QTextEdit shows its scroll bar for a text that has just been laid out, it
    // lays the text out from the top twice more at the narrower width, and each time Qt's
    // first layout step covers 2,000 pixels of it. Showing the bar before the text reaches
    // the layout makes that one step at the final width. A rough guess will do: QTextEdit
    // still shows or hides the bar by the laid out text in the end.
    QScrollBar* bar = verticalScrollBar();
    if (scrollBarReserved_ || !isVisible() || bar->isVisible())
        return;
    const QFontMetricsF metrics(font());
    const qreal margin = document()->documentMargin();
    const qreal width = viewport()->width() - bar->sizeHint().width() - 2 * margin;
    if (width <= 0)
        return;
    const qreal perLine = std::max<qreal>(1, std::floor(width / metrics.averageCharWidth()));
    qsizetype lines = document()->isEmpty() ? 0 : document()->blockCount();
    qsizetype start = 0;
    for (qsizetype end = appended.indexOf(QChar::ParagraphSeparator); end >= 0;
         start = end + 1, end = appended.indexOf(QChar::ParagraphSeparator, start))
        lines += std::max<qsizetype>(1, qCeil(static_cast<qreal>(end - start) / perLine));
    if (lines * metrics.lineSpacing() + 2 * margin <= viewport()->height())
        return;
    scrollBarReserved_ = true;
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void DisplayArea::releaseScrollBar() {
    if (!scrollBarReserved_)
        return;
    scrollBarReserved_ = false;
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

int DisplayArea::textLength() const {
    return crlfLength(*document());
}

QTextCursor DisplayArea::editCursor() const {
    return updateDepth_ > 0 ? batch_ : QTextCursor(document());
}

void DisplayArea::setCursorKeepingScroll(const QTextCursor& cursor) {
    // NOTE: QTextEdit::setTextCursor always scrolls the caret into view.
    const int horizontal = horizontalScrollBar()->value();
    const int vertical = verticalScrollBar()->value();
    setTextCursor(cursor);
    horizontalScrollBar()->setValue(horizontal);
    verticalScrollBar()->setValue(vertical);
}

void DisplayArea::requestScroll(Scroll scroll) {
    // Inside an edit block the layout still shows the old text, so wait for the end.
    if (updateDepth_ > 0)
        scrollPending_ = scroll;
    else if (scroll == Scroll::Caret)
        showCaret();
    else
        showAppended();
}

void DisplayArea::handOverSize() {
    // NOTE: QTextEdit takes the new document height from the layout on a zero timer, so
    // right after a big change the scroll range is still the old one; hand it over now.
    // Only the lines up to the caret are laid out for it (asking for documentSize() would
    // lay out all of them first); QTextEdit reckons the height of the rest from them.
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    const QTextCursor cursor = textCursor();
    const QTextBlock last = document()->findBlock(std::max(cursor.position(), cursor.anchor()));
    const QRectF reached = layout->blockBoundingRect(last);
    emit layout->documentSizeChanged(QSizeF(document()->textWidth(), reached.bottom()));
}

void DisplayArea::showCaret() {
    handOverSize();
    ensureCursorVisible();
    snapToEnds();
}

void DisplayArea::showAppended() {
    handOverSize();
    // From the first new line down to the caret, on the empty line after the last break.
    const QTextDocument* doc = document();
    const QTextBlock first = doc->findBlock(appendedFrom_);
    const QTextBlock last = doc->lastBlock();
    if (!first.isValid())
        return;
    const QAbstractTextDocumentLayout* layout = doc->documentLayout();
    const int top = qFloor(layout->blockBoundingRect(first).top());
    const int bottom = qCeil(layout->blockBoundingRect(last).bottom());
    const int height = viewport()->height();
    QScrollBar* bar = verticalScrollBar();
    if (bottom - top > height || top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value() + height)
        bar->setValue(bottom - height);
    snapToEnds();
}

void DisplayArea::snapToEnds() {
    // NOTE: ensureCursorVisible leaves the document margin beyond the first and the last
    // line out of view.
    QScrollBar* bar = verticalScrollBar();
    const int margin = qCeil(document()->documentMargin());
    if (bar->value() <= bar->minimum() + margin)
        bar->setValue(bar->minimum());
    else if (bar->value() >= bar->maximum() - margin)
        bar->setValue(bar->maximum());
}

int DisplayArea::caret() const {
    return toCrlf(*document(), textCursor().selectionStart());
}

void DisplayArea::setCaret(int position) {
    QTextCursor cursor(document());
    cursor.setPosition(toDocument(*document(), position));
    setCursorKeepingScroll(cursor);
}

int DisplayArea::selectionLength() const {
    return crlfSelectionLength(textCursor());
}

void DisplayArea::setSelectionLength(int length) {
    setCursorKeepingScroll(selectFromStart(textCursor(), length));
    requestScroll(Scroll::Caret);
}

void DisplayArea::scrollCaretIntoView() {
    requestScroll(Scroll::Caret);
}

QString DisplayArea::selectedPlainText() const {
    return crlfText(textCursor());
}

QString DisplayArea::plainText() const {
    return crlfText(*document());
}

int DisplayArea::find(const QString& text, int start, int length, FindOptions options) const {
    return ui::find(*document(), text, start, length, options);
}

void DisplayArea::selectEverything() {
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    setCursorKeepingScroll(cursor);
}

QMimeData* DisplayArea::createMimeDataFromSelection() const {
    return selectionMimeData(textCursor(), font(), resolvedTextColor()).release();
}

void DisplayArea::copySelection() const {
    if (!textCursor().hasSelection())
        return;
    // The clipboard takes ownership.
    QGuiApplication::clipboard()->setMimeData(createMimeDataFromSelection());
}

QByteArray DisplayArea::toRtf() const {
    return ui::toRtf(*document(), font(), resolvedTextColor());
}

settings::ColorValue DisplayArea::textColor() const {
    return colors_.text();
}

void DisplayArea::setTextColor(settings::ColorValue color) {
    colors_.setText(color);
}

settings::ColorValue DisplayArea::backgroundColor() const {
    return colors_.background();
}

void DisplayArea::setBackgroundColor(settings::ColorValue color) {
    colors_.setBackground(color);
}

QColor DisplayArea::resolvedTextColor() const {
    return colors_.resolvedText();
}

QColor DisplayArea::resolvedBackgroundColor() const {
    return colors_.resolvedBackground();
}

QFont DisplayArea::displayFont() const {
    return askedFont_;
}

int DisplayArea::largestPixelSize(const QFont& face) const {
    return ui::largestPixelSize(face, longestText_);
}

void DisplayArea::setDisplayFont(const QFont& font) {
    askedFont_ = font;
    QFont drawn = font;
    const int largest = largestPixelSize(font);
    // Asked without loading the face at the size asked, which may be absurd.
    const double asked =
        font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * logicalDpiY() / 72.0;
    if (asked > largest)
        drawn.setPixelSize(largest);
    // The document takes the widget's font as its default and lays out again.
    setFont(drawn);
}

bool DisplayArea::event(QEvent* event) {
    const bool handled = QTextEdit::event(event);
    colors_.follow(*event);
    return handled;
}

void DisplayArea::focusInEvent(QFocusEvent* event) {
    QTextEdit::focusInEvent(event);
    colors_.setSelectionShown(true);
}

void DisplayArea::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    // A context menu borrows the focus; its Copy should still show what it copies.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    colors_.setSelectionShown(false);
}

} // namespace quenmark::ui
