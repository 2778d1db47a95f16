/*
 * Locates the print module, checks it, loads it through Qt and keeps one service for the whole
 * run. printService passes the path from printModulePath to loadPrintService, which turns a
 * refusal or a failed load into a UserError naming the path and the reason.
 */
#include "print/PrintServiceLoader.h"

#include "BuildSettings.h"
#include "ErrorReport.h"
#include "print/PrintService.h"
#include "settings/SettingsLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#ifdef Q_OS_UNIX
#include "settings/FolderTrust.h"
#endif

namespace quenmark::ui {
namespace {

#ifdef Q_OS_UNIX
bool guarded(const QString& path, const settings::Account& account) {
    return settings::isGuarded(std::filesystem::path(path.toStdString()), account);
}
#endif

// Why the module at `path` may not be loaded, or nothing when it may.
QString refusal(const QString& path) {
    const QFileInfo given(path);
    if (!given.exists())
        return QStringLiteral("there is no such file");
#ifdef Q_OS_UNIX
    // A symbolic link is judged at both ends: the real file and its folder, and also the folder
    // holding the link, because whoever can change that folder can point the link elsewhere.
    const QFileInfo real(given.canonicalFilePath());
    const settings::Account account = settings::currentAccount();
    if (!real.isFile() || !guarded(real.filePath(), account) ||
        !guarded(real.absolutePath(), account) || !guarded(given.absolutePath(), account))
        return QStringLiteral("it or its folder may be changed by users other than you and root");
#endif
    return {};
}

} // namespace

QString printModulePath(const QString& executableFolder) {
    const QDir beside(executableFolder);
    const QString name = QString::fromUtf8(build::kPrintModuleName);
    QString installed = QDir::cleanPath(
        beside.filePath(QString::fromUtf8(build::kPrintModuleFolder)) + u'/' + name);
    // For an executable in a system directory the installed path is returned even when nothing is
    // there, so the error names that place and the file beside the executable is not tried.
    if (QFileInfo::exists(installed) ||
        settings::isSystemDirectory(std::filesystem::path(executableFolder.toStdString())))
        return installed;
    return beside.filePath(name);
}

PrintService& loadPrintService(const QString& path) {
    // A plugin linked into the executable wins, and path is then neither checked nor used.
    for (QObject* linkedIn : QPluginLoader::staticInstances())
        if (auto* service = qobject_cast<PrintService*>(linkedIn))
            return *service;

    QString reason = refusal(path);
    if (reason.isEmpty()) {
        // What was judged is what loads. Its instance and the library stay loaded when the
        // loader goes.
        QPluginLoader loader(QFileInfo(path).canonicalFilePath());
        if (auto* service = qobject_cast<PrintService*>(loader.instance()))
            return *service;
        // A library that loaded but failed the cast has no loader error to show, so the missing
        // interface is named instead.
        reason = loader.isLoaded() ? QStringLiteral("it does not offer " QUENMARK_PRINT_SERVICE_IID)
                                   : loader.errorString();
    }
    throw UserError(QStringLiteral("Cannot load the print module %1: %2").arg(path, reason));
}

// Loading waits for the first call, and the QCoreApplication must exist by then because
// applicationDirPath depends on it.
PrintService& printService() {
    // A failed load throws out of the initialiser, so the next print tries again.
    static PrintService& service =
        loadPrintService(printModulePath(QCoreApplication::applicationDirPath()));
    return service;
}

} // namespace quenmark::ui
