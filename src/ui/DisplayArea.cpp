#include "ui/DisplayArea.h"

#include "book/BookText.h"
#include "book/Windows1252.h"
#include "rtf/RtfWriter.h"
#include "ui/Colors.h"
#include "ui/DisplayAccessible.h"
#include "ui/LayoutLimit.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QFontInfo>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QtMath>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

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

bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

bool isWholeWordAt(const QString& text, qsizetype at, qsizetype length) {
    const qsizetype after = at + length;
    return (at == 0 || !isWordCharacter(text[at - 1])) &&
           (after >= text.size() || !isWordCharacter(text[after]));
}

// The text's lines, split at its paragraph separators, in the display's font and colour.
QByteArray rtfDocument(QStringView text, const QFont& font, const QColor& color) {
    rtf::Style style;
    style.face = font.family().toStdU16String();
    style.points = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
    style.bold = font.bold();
    style.italic = font.italic();
    style.underline = font.underline();
    style.strikeOut = font.strikeOut();
    style.color = {color.red(), color.green(), color.blue()};
    std::vector<std::u16string_view> lines;
    for (QStringView line : text.split(QChar::ParagraphSeparator))
        lines.emplace_back(line.utf16(), static_cast<std::size_t>(line.size()));
    return QByteArray::fromStdString(rtf::document(lines, style));
}

// Every line followed by the separator, then the empty block after the last break.
QString documentText(const QTextDocument& document, QStringView separator) {
    QString text;
    text.reserve(document.characterCount());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            text += separator;
        text += block.text();
    }
    return text;
}

} // namespace

DisplayArea::DisplayArea(QWidget* parent) : QTextEdit(parent), askedFont_(font()) {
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
    applyColors();
}

void DisplayArea::clear() {
    if (updateDepth_ == 0 || !changedInUpdate_) {
        // NOTE: QTextDocument::clear, at the start of an edit block, makes the text inserted
        // after it count as a new document, which Qt lays out lazily: the visible part
        // first, the rest in idle time. Removing the text through a cursor instead makes
        // the end of the edit block lay out every line before anything is drawn.
        document()->clear();
    } else {
        QTextCursor cursor = editCursor();
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
    }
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

void DisplayArea::appendLines(std::span<const std::string_view> lines) {
    beginUpdate();
    // One insertion for all of them: an insertion per line costs more than their layout.
    appendText(decodeLines(lines));
    endUpdate();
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

void DisplayArea::replaceLines(std::span<const std::string_view> lines) {
    beginUpdate();
    clear();
    appendLines(lines);
    endUpdate();
}

int DisplayArea::textLength() const {
    const QTextDocument* doc = document();
    return doc->characterCount() - 1 + doc->blockCount() - 1;
}

int DisplayArea::toCrlf(int documentPosition) const {
    return documentPosition + document()->findBlock(documentPosition).blockNumber();
}

int DisplayArea::toDocument(int crlfPosition) const {
    const QTextDocument* doc = document();
    crlfPosition = std::clamp(crlfPosition, 0, textLength());
    // The last line whose start, counted with CR LF breaks, is not past the position.
    int low = 0;
    int high = doc->blockCount() - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (doc->findBlockByNumber(middle).position() + middle <= crlfPosition)
            low = middle;
        else
            high = middle - 1;
    }
    const QTextBlock block = doc->findBlockByNumber(low);
    const int offset = crlfPosition - (block.position() + low);
    // Past the CR means inside the break: the next line starts one further on.
    return block.position() + std::min(offset, block.length());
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
    return toCrlf(textCursor().selectionStart());
}

void DisplayArea::setCaret(int position) {
    QTextCursor cursor(document());
    cursor.setPosition(toDocument(position));
    setCursorKeepingScroll(cursor);
}

int DisplayArea::selectionLength() const {
    const QTextCursor cursor = textCursor();
    return toCrlf(cursor.selectionEnd()) - toCrlf(cursor.selectionStart());
}

void DisplayArea::setSelectionLength(int length) {
    const int start = textCursor().selectionStart();
    const qint64 end = qint64(toCrlf(start)) + std::max(length, 0);
    QTextCursor cursor(document());
    cursor.setPosition(start);
    cursor.setPosition(toDocument(static_cast<int>(std::min<qint64>(end, textLength()))),
                       QTextCursor::KeepAnchor);
    setCursorKeepingScroll(cursor);
    requestScroll(Scroll::Caret);
}

void DisplayArea::scrollCaretIntoView() {
    requestScroll(Scroll::Caret);
}

QString DisplayArea::selectedPlainText() const {
    return textCursor().selectedText().replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
}

QString DisplayArea::plainText() const {
    return documentText(*document(), u"\r\n");
}

int DisplayArea::find(const QString& text, int start, int length, FindOptions options) const {
    // NOTE: QTextDocument::find with FindWholeWords resumes after a rejected match and
    // so misses a whole word that starts inside it ("a." in "xa.a."); search ourselves.
    if (text.isEmpty())
        return -1;
    const QString haystack = plainText();
    const qsizetype from = std::clamp<qsizetype>(start, 0, haystack.size());
    const qsizetype to = length < 0
                             ? haystack.size()
                             : std::min<qsizetype>(from + qsizetype(length), haystack.size());
    const Qt::CaseSensitivity cs = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (qsizetype at = haystack.indexOf(text, from, cs); at >= 0 && at + text.size() <= to;
         at = haystack.indexOf(text, at + 1, cs)) {
        if (!options.wholeWord || isWholeWordAt(haystack, at, text.size()))
            return static_cast<int>(at);
    }
    return -1;
}

void DisplayArea::selectEverything() {
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    setCursorKeepingScroll(cursor);
}

QMimeData* DisplayArea::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    auto data = std::make_unique<QMimeData>();
    // Other programs on this desktop expect plain text with LF line ends.
    data->setText(cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n'));
    const QByteArray rtf = selectionToRtf();
    data->setData(QStringLiteral("text/rtf"), rtf);
    data->setData(QStringLiteral("application/rtf"), rtf);
    return data.release();
}

void DisplayArea::copySelection() const {
    if (!textCursor().hasSelection())
        return;
    // The clipboard takes ownership.
    QGuiApplication::clipboard()->setMimeData(createMimeDataFromSelection());
}

QByteArray DisplayArea::toRtf() const {
    const QChar separator = QChar::ParagraphSeparator;
    return rtfDocument(documentText(*document(), QStringView(&separator, 1)), font(),
                       resolvedTextColor());
}

QByteArray DisplayArea::selectionToRtf() const {
    return rtfDocument(textCursor().selectedText(), font(), resolvedTextColor());
}

settings::ColorValue DisplayArea::textColor() const {
    return textColor_;
}

void DisplayArea::setTextColor(settings::ColorValue color) {
    textColor_ = color;
    applyColors();
}

settings::ColorValue DisplayArea::backgroundColor() const {
    return backgroundColor_;
}

void DisplayArea::setBackgroundColor(settings::ColorValue color) {
    backgroundColor_ = color;
    // Always tell: whoever follows the colour may have been set up after it was first shown.
    shownBackground_ = QColor();
    applyColors();
}

QColor DisplayArea::resolvedTextColor() const {
    return toQColor(textColor_, QApplication::palette(this));
}

QColor DisplayArea::resolvedBackgroundColor() const {
    return toQColor(backgroundColor_, QApplication::palette(this));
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

void DisplayArea::applyColors() {
    // System colours come from the desktop's palette, not from our own.
    const QPalette system = QApplication::palette(this);
    const QColor text = resolvedTextColor();
    const QColor background = resolvedBackgroundColor();
    QPalette shown = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        shown.setColor(group, QPalette::Text, text);
        shown.setColor(group, QPalette::Base, background);
        shown.setColor(group, QPalette::Window, background);
        // Without the focus the selection blends into the text.
        shown.setColor(group, QPalette::Highlight,
                       selectionShown_ ? system.color(group, QPalette::Highlight) : background);
        shown.setColor(group, QPalette::HighlightedText,
                       selectionShown_ ? system.color(group, QPalette::HighlightedText) : text);
    }
    applyingColors_ = true;
    setPalette(shown);
    applyingColors_ = false;
    if (background != shownBackground_) {
        shownBackground_ = background;
        emit backgroundColorChanged(background);
    }
}

bool DisplayArea::event(QEvent* event) {
    const bool handled = QTextEdit::event(event);
    if (event->type() == QEvent::ApplicationPaletteChange)
        queueColors();
    return handled;
}

void DisplayArea::changeEvent(QEvent* event) {
    QTextEdit::changeEvent(event);
    if ((event->type() == QEvent::PaletteChange && !applyingColors_) ||
        event->type() == QEvent::StyleChange)
        queueColors();
}

void DisplayArea::queueColors() {
    // NOTE: while a new application palette is handed down, QApplication::palette(widget)
    // still gives the old one, so system colours are resolved once it has settled.
    if (colorsQueued_)
        return;
    colorsQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            colorsQueued_ = false;
            applyColors();
        },
        Qt::QueuedConnection);
}

void DisplayArea::focusInEvent(QFocusEvent* event) {
    QTextEdit::focusInEvent(event);
    selectionShown_ = true;
    applyColors();
}

void DisplayArea::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    // A context menu borrows the focus; its Copy should still show what it copies.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    selectionShown_ = false;
    applyColors();
}

} // namespace quenmark::ui
