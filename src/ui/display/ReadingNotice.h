#pragma once
// Lets a screen reader hear each new text of the display. The focus stays where it
// is, so the widget that has it reports the text as a change of its accessible
// description (screen readers speak those for the focused object). Where the
// platform's bridge cannot carry that text, a notification says it as well.
#include <QObject>
#include <QPointer>
#include <QString>

class QTextDocument;
class QWidget;

namespace quenmark::ui {

class ReadingNotice : public QObject {
    Q_OBJECT
public:
    // The describers always describe the shown text: the panel and the display.
    ReadingNotice(QTextDocument& document, QWidget& window, QList<QWidget*> describers);

    // What is said for a text: a single line as it stands, a longer text by its
    // first line and its length, as a listener can read on in the display.
    static QString summary(const QTextDocument& document);

private:
    void queue();
    void announce();
    void lend(QWidget* widget, const QString& text);
    void giveBack();
    void herald(const QString& text);

    QTextDocument& document_;
    QWidget& window_;
    QList<QWidget*> describers_;
    bool queued_ = false;
    // Another focused widget of the window borrows the text until it loses the focus.
    QPointer<QWidget> borrower_;
    QString borrowerDescription_;
    // Only where description changes reach screen readers without their text.
    QWidget* herald_ = nullptr;
};

} // namespace quenmark::ui
