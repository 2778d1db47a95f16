/*
 * Answers accessibility clients from the live QTextEdit, caching no text or positions between
 * calls. Once install() has registered factory(), Qt builds one of these objects when a client
 * asks about a DisplayArea. Offsets here are document positions, in which a line break counts as
 * one character, unlike the CR LF counting of DisplayArea::caret() and setCaret(). Calls that move
 * the caret or measure a place clamp the offset, put it in a fresh cursor, then hand that to the
 * widget.
 */
#include "DisplayAccessible.h"

#include "DisplayArea.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

namespace quenmark::ui {

namespace {

// Qt asks with the object's own class name, then with those of its base classes, so a subclass of
// DisplayArea matches too. Null leaves the object to other factories.
QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (object && object->isWidgetType() &&
        className == QLatin1String(DisplayArea::staticMetaObject.className()))
        return new DisplayAccessible(static_cast<QTextEdit*>(object));
    return nullptr;
}

} // namespace

DisplayAccessible::DisplayAccessible(QTextEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {}

void DisplayAccessible::install() {
    static const bool installed = (QAccessible::installFactory(factory), true);
    (void)installed;
}

QTextEdit& DisplayAccessible::edit() const {
    return *static_cast<QTextEdit*>(widget());
}

// The upper bound is itself valid: it is the caret's place after the last character. With the text
// "abc", 9 becomes 3 and -1 becomes 0.
int DisplayAccessible::clamped(int offset) const {
    return std::clamp(offset, 0, characterCount());
}

void* DisplayAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The text interface is a second base class, so the cast must come before the pointer turns
    // into void*; a plain this would point at the wrong base.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State DisplayAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

void DisplayAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    const QTextCursor cursor = edit().textCursor();
    if (selectionIndex == 0 && cursor.hasSelection()) {
        *startOffset = cursor.selectionStart();
        *endOffset = cursor.selectionEnd();
    } else {
        *startOffset = *endOffset = 0;
    }
}

int DisplayAccessible::selectionCount() const {
    return edit().textCursor().hasSelection() ? 1 : 0;
}

void DisplayAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void DisplayAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex != 0)
        return;
    QTextCursor cursor = edit().textCursor();
    // Drops the anchor onto the caret, so the caret stays where it was.
    cursor.clearSelection();
    edit().setTextCursor(cursor);
}

void DisplayAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0)
        return;
    QTextCursor cursor(edit().document());
    cursor.setPosition(clamped(startOffset));
    // The anchor stays at the start offset and the caret goes to the end offset, so reversed
    // offsets select the same text with the caret in front.
    cursor.setPosition(clamped(endOffset), QTextCursor::KeepAnchor);
    edit().setTextCursor(cursor);
}

int DisplayAccessible::cursorPosition() const {
    return edit().textCursor().position();
}

void DisplayAccessible::setCursorPosition(int position) {
    QTextCursor cursor(edit().document());
    cursor.setPosition(clamped(position));
    edit().setTextCursor(cursor);
}

QString DisplayAccessible::text(int startOffset, int endOffset) const {
    const QString all = edit().toPlainText();
    const qsizetype start = std::clamp<qsizetype>(startOffset, 0, all.size());
    // A negative end means the end of the text. Clamping from start upwards turns a reversed range
    // into an empty one: 7 to 3 in ten characters gives 7 to 7.
    const qsizetype end =
        endOffset < 0 ? all.size() : std::clamp<qsizetype>(endOffset, start, all.size());
    return all.mid(start, end - start);
}

int DisplayAccessible::characterCount() const {
    // The document's count includes its closing paragraph separator.
    return edit().document()->characterCount() - 1;
}

QRect DisplayAccessible::characterRect(int offset) const {
    QTextCursor cursor(edit().document());
    cursor.setPosition(clamped(offset));
    QRect place = edit().cursorRect(cursor);
    // cursorRect() is only as wide as the caret, so an average character's width stands in for the
    // real one.
    place.setWidth(std::max(1, edit().fontMetrics().averageCharWidth()));
    place.moveTopLeft(edit().viewport()->mapToGlobal(place.topLeft()));
    return place;
}

int DisplayAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = edit().viewport()->mapFromGlobal(point);
    // cursorForPosition() gives the nearest position even for a point outside, so such points are
    // turned away first.
    if (!edit().viewport()->rect().contains(local))
        return -1;
    return edit().cursorForPosition(local).position();
}

void DisplayAccessible::scrollToSubstring(int startIndex, int /*endIndex*/) {
    QTextCursor cursor(edit().document());
    cursor.setPosition(clamped(startIndex));
    const QRect place = edit().cursorRect(cursor);
    if (!edit().viewport()->rect().contains(place)) {
        QScrollBar* bar = edit().verticalScrollBar();
        // place.top() is relative to the viewport: with the bar at 300 and a top of -40, the bar
        // moves to 260 and the line lands at the upper edge.
        bar->setValue(bar->value() + place.top());
    }
}

QString DisplayAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // One format for the whole text.
    (void)offset;
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

} // namespace quenmark::ui
