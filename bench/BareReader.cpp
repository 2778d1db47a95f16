// The baseline of key_to_pixels: a bare QTextEdit window doing the reader's work with no code
// of the program's: a key of n, p, r, Enter, Home or End shows the next verse, A the whole
// book, C the commentary; the same text, font and size as the program's first window.
#include "BookText.h"
#include "testing/BookQtText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextEdit>
#include <vector>

namespace {

class BareReader : public QTextEdit {
public:
    BareReader() {
        setReadOnly(true);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(16);
        setFont(font);
        for (int verse = 0; verse < quenmark::book::verseCount(1); ++verse)
            verses_.push_back(
                quenmark::testing::decodedLine(quenmark::book::verseDisplayLine(1, verse)));
        setPlainText(verses_.front());
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
        case Qt::Key_A:
            setPlainText(quenmark::testing::joinedLines(quenmark::book::wholeBookLines()));
            break;
        case Qt::Key_C:
            setPlainText(quenmark::testing::joinedLines(quenmark::book::commentaryLines()));
            break;
        case Qt::Key_N:
        case Qt::Key_P:
        case Qt::Key_R:
        case Qt::Key_Return:
        case Qt::Key_Home:
        case Qt::Key_End:
            setPlainText(verses_[next_++ % verses_.size()]);
            break;
        default:
            QTextEdit::keyPressEvent(event);
        }
    }

private:
    std::vector<QString> verses_;
    size_t next_ = 0;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    BareReader reader;
    reader.setWindowTitle(QStringLiteral("Bare reader"));
    reader.resize(800, 600);
    reader.show();
    return QApplication::exec();
}
