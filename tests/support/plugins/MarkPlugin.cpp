// A plugin another user might plant: of the interface the program or Qt looks for, and all it
// does is leave a mark, so a test sees whether anything ever created it.
#include <QFile>
#include <QObject>
#include <QtPlugin>

namespace quenmark::testing {

class MarkPlugin : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QUENMARK_MARK_IID FILE "mark.json")
public:
    MarkPlugin() {
        QFile mark(qEnvironmentVariable("QUENMARK_TEST_MARK"));
        if (mark.open(QIODevice::Append))
            mark.write(QUENMARK_MARK_IID "\n");
    }
};

} // namespace quenmark::testing

#include "MarkPlugin.moc"
