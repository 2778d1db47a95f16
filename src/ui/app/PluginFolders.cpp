#include "PluginFolders.h"

#include "ErrorReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Qt's own paths, where Qt looks first for a qt.conf, before it would look beside the
// executable. Called before anything asks Qt for a path.
static bool builtInConfiguration() {
    // NOTE: the resource's initialiser is declared where this is called: in no namespace.
    Q_INIT_RESOURCE(qt_conf);
    return true;
}

namespace quenmark::ui {
namespace {

// The folder Qt takes the executable's to be when the system does not tell it: from argv[0],
// as an absolute name, a name relative to the current folder, or a command found on PATH.
QString folderFromArgv0(const char* argv0) {
    const QString name = argv0 ? QFile::decodeName(argv0) : QString();
    QString path;
    if (name.startsWith(u'/'))
        path = name;
    else if (name.contains(u'/'))
        path = QDir::current().absoluteFilePath(name);
    else if (!name.isEmpty())
        path = QStandardPaths::findExecutable(name);
    return path.isEmpty() ? QString() : QFileInfo(QDir::cleanPath(path)).canonicalPath();
}

} // namespace

PluginFolders::PluginFolders(const QString& executableFolder, const char* argv0)
    : configured_(builtInConfiguration()),
      folder_(executableFolder.isEmpty() ? folderFromArgv0(argv0)
                                         : QDir(executableFolder).canonicalPath()),
      pluginPath_(qgetenv("QT_PLUGIN_PATH")),
      pluginPathSet_(qEnvironmentVariableIsSet("QT_PLUGIN_PATH")) {
    if (folder_.isEmpty())
        return;
    // NOTE: Qt 6.4 appends the executable's folder while it constructs the application, before
    // it loads the platform plugin, and only replays removals of folders it already knew. It
    // knows QT_PLUGIN_PATH's folders before then, so the folder is named there and removed.
    // Qt splits that variable at ':' and takes each folder's real path, so the folder is named
    // by its descriptor's name in /proc, which holds no ':' whatever the folder's does.
    QByteArray named = QFile::encodeName(folder_);
    folderFd_ = ::open(named.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const QString byDescriptor = QStringLiteral("/proc/self/fd/%1").arg(folderFd_);
    if (folderFd_ >= 0 && QDir(byDescriptor).canonicalPath() == folder_)
        named = QFile::encodeName(byDescriptor);
    else if (folder_.contains(u':'))
        throw UserError(QStringLiteral("Quenmark does not start: Qt would look for plugins in "
                                       "%1, the program's folder, where others may put them")
                            .arg(folder_));
    qputenv("QT_PLUGIN_PATH", (pluginPath_.isEmpty() ? QByteArray() : pluginPath_ + ':') + named);
    QCoreApplication::removeLibraryPath(folder_);
}

PluginFolders::~PluginFolders() {
    if (folderFd_ >= 0)
        ::close(folderFd_);
}

void PluginFolders::applicationCreated() {
    if (!folder_.isEmpty()) {
        if (pluginPathSet_)
            qputenv("QT_PLUGIN_PATH", pluginPath_);
        else
            qunsetenv("QT_PLUGIN_PATH");
    }
    const QStringList searched = QCoreApplication::libraryPaths();
    for (const QString& beside :
         {folder_, QDir(QCoreApplication::applicationDirPath()).canonicalPath()})
        if (!beside.isEmpty() && searched.contains(beside))
            throw UserError(
                QStringLiteral("Quenmark does not start: Qt looks for plugins in %1, the "
                               "program's folder, where others may put them")
                    .arg(beside));
}

} // namespace quenmark::ui
