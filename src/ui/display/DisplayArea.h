#pragma once
// The read-only text view that shows verses, the whole book or the commentary.
// Positions and lengths count each line break as two characters (CR LF); see
// DocumentPositions.h.
#include "ColorValue.h"
#include "Colors.h"
#include "DocumentPositions.h"
#include "Ports.h"

#include <QTextCursor>
#include <QTextEdit>
#include <span>
#include <string_view>

namespace quenmark::ui {

class DisplayArea : public QTextEdit, public reader::Display {
    Q_OBJECT
public:
    explicit DisplayArea(QWidget* parent = nullptr);

    // reader::Display: Windows-1252 lines, inserted as plain text. The one way the window
    // shows a text: cleared, filled and scrolled in one update.
    void showLines(std::span<const std::string_view> lines, reader::Placement placement) override;
    // The lines, the caret after them.
    void replaceLines(std::span<const std::string_view> lines) { showLines(lines, {}); }
    int textLength() const override;

    // The steps of showLines, each also usable alone. Appending leaves the caret after the new
    // break and scrolls the new lines and the caret into view; when they do not all fit, their
    // first line comes first (after a clear: the top). Scrolling asked for while an update is open
    // happens once, at its end: the last ask wins, the caret as it is then or the lines appended
    // since.
    void clear();
    void beginUpdate();
    void endUpdate();
    void appendLine(std::string_view line);
    bool updating() const;

    int caret() const;
    void setCaret(int position); // empty selection, no scrolling
    int selectionLength() const;
    void setSelectionLength(int length); // from the caret, scrolled into view
    void scrollCaretIntoView();
    QString selectedPlainText() const; // lines joined by CR LF
    QString plainText() const;         // whole text, every line ended by CR LF

    // Forward only, from start over length characters; -1 when not found.
    int find(const QString& text, int start, int length, FindOptions options) const;

    void selectEverything();    // no scrolling, focus stays where it is
    void copySelection() const; // plain text and RTF; nothing when empty

    // In the display's font and colour.
    QByteArray toRtf() const;

    // Colours are kept as colour values so that system colours follow the palette.
    settings::ColorValue textColor() const;
    void setTextColor(settings::ColorValue color);
    settings::ColorValue backgroundColor() const;
    void setBackgroundColor(settings::ColorValue color);
    QColor resolvedTextColor() const;
    QColor resolvedBackgroundColor() const;

    // The font asked for. The display draws it no larger than the layout can hold the
    // longest text it shows (the whole book) in; font() is the font drawn.
    QFont displayFont() const;
    void setDisplayFont(const QFont& font);
    // The largest pixel size drawn in this face.
    int largestPixelSize(const QFont& face) const;

signals:
    // On every setBackgroundColor, and when a system colour follows a new palette.
    void backgroundColorChanged(const QColor& resolved);

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Also serves Qt's own copy and drag, so they carry the same formats.
    QMimeData* createMimeDataFromSelection() const override;

private:
    QTextCursor editCursor() const;
    void appendText(const QString& text); // lines, each ended by a paragraph separator
    void setCursorKeepingScroll(const QTextCursor& cursor);
    enum class Scroll { None, Caret, Appended };
    void requestScroll(Scroll scroll);
    void reserveScrollBar(const QString& appended);
    void releaseScrollBar();
    void handOverSize();
    void showCaret();
    void showAppended();
    void snapToEnds(); // the document margin beyond the first or last line counts as the end

    QFont askedFont_;
    qsizetype longestText_ = 0; // characters, paragraph separators included
    ViewColors colors_;
    int updateDepth_ = 0;
    Scroll scrollPending_ = Scroll::None;
    int appendedFrom_ = 0;         // document position of the first line appended since that ask
    bool changedInUpdate_ = false; // lines appended since the outermost update began
    bool scrollBarReserved_ = false;
    QTextCursor batch_; // holds the edit block of an open update
};

} // namespace quenmark::ui
