#include "PluginFolders.h"

#include "settings/FolderTrust.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

namespace quenmark::ui {

PluginFolders::PluginFolders(const QString& executableFolder)
    : folder_(QDir(executableFolder).canonicalPath()), pluginPath_(qgetenv("QT_PLUGIN_PATH")),
      pluginPathSet_(qEnvironmentVariableIsSet("QT_PLUGIN_PATH")) {
    if (folder_.isEmpty())
        return;
    // NOTE: Qt 6.4 appends the executable's folder while it constructs the application, before
    // it loads the platform plugin, and only replays removals of folders it already knew. It
    // knows QT_PLUGIN_PATH's folders before then, so the folder is named there and removed.
    qputenv("QT_PLUGIN_PATH", (pluginPath_.isEmpty() ? QByteArray() : pluginPath_ + ':') +
                                  QFile::encodeName(folder_));
    QCoreApplication::removeLibraryPath(folder_);
}

void PluginFolders::applicationCreated() {
    if (folder_.isEmpty())
        return;
    if (pluginPathSet_)
        qputenv("QT_PLUGIN_PATH", pluginPath_);
    else
        qunsetenv("QT_PLUGIN_PATH");
}

QString PluginFolders::plantedConfiguration(const QString& executableFolder) {
    const settings::Account account = settings::currentAccount();
    const QDir folder(executableFolder);
    struct stat info {};
    // In a sticky folder (/tmp) others may add files but not change the user's own.
    const bool folderGuarded =
        settings::isGuarded(QFile::encodeName(folder.path()).toStdString(), account) ||
        (::stat(QFile::encodeName(folder.path()).constData(), &info) == 0 &&
         (info.st_mode & S_ISVTX) != 0);
    for (const QString& name : {QStringLiteral("qt6.conf"), QStringLiteral("qt.conf")}) {
        const QString file = folder.filePath(name);
        if (QFileInfo(file).exists() &&
            (!folderGuarded ||
             !settings::isGuarded(QFile::encodeName(file).toStdString(), account)))
            return QStringLiteral("%1 may have been put there by another user").arg(file);
    }
    return {};
}

} // namespace quenmark::ui
