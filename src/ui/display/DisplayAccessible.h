#pragma once
// What a screen reader sees of the display: its text, caret and selection.
// NOTE: Qt's own text-edit interface hands a client's offsets to QTextCursor
// unchecked, and AT-SPI clients ask with offsets from events that may be older
// than the text (a verse replaced by a shorter one); this one keeps every offset
// inside the text.
#include <QAccessibleWidget>

class QTextEdit;

namespace quenmark::ui {

class DisplayAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit DisplayAccessible(QTextEdit* edit);

    // Makes every DisplayArea use this interface; safe to call more than once.
    static void install();

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    // The widget's texts (name, description) stay reachable beside the text interface's.
    using QAccessibleWidget::text;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    QTextEdit& edit() const;
    int clamped(int offset) const;
};

} // namespace quenmark::ui
