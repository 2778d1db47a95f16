/*
 * Finds the plug-in that prints and hands out its service object. printService() builds the
 * candidate paths from the application's folder and gives them to loadPrintService(), which takes
 * a statically linked instance before it looks at the disk. The reference that comes back is kept
 * in a static for later prints. Failure leaves as a UserError, so callers have no null to check.
 */
#include "ui/PrintServiceLoader.h"

#include "ui/BuildSettings.h"
#include "ui/ErrorReport.h"
#include "ui/PrintService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

namespace quenmark::ui {

QStringList printModulePaths(const QString& executableFolder) {
    const QDir beside(executableFolder);
    const QString name = QString::fromUtf8(build::kPrintModuleName);
    return {beside.filePath(name),
            QDir::cleanPath(beside.filePath(QString::fromUtf8(build::kPrintModuleFolder)) + u'/' +
                            name)};
}

PrintService& loadPrintService(const QStringList& paths) {
    for (QObject* linkedIn : QPluginLoader::staticInstances())
        if (auto* service = qobject_cast<PrintService*>(linkedIn))
            return *service;

    // Starting from the last path gives the loader a name to fail on, and the error a path to
    // show, when no candidate is a file.
    QString path = paths.isEmpty() ? QString() : paths.constLast();
    for (const QString& candidate : paths)
        if (QFileInfo(candidate).isFile()) {
            path = candidate;
            break;
        }
    // Its instance and the library stay loaded when the loader goes.
    QPluginLoader loader(path);
    if (auto* service = qobject_cast<PrintService*>(loader.instance()))
        return *service;
    // A library that loaded but failed the cast is no loader error, so that case needs its own
    // text.
    const QString reason = loader.isLoaded()
                               ? QStringLiteral("it does not offer " QUENMARK_PRINT_SERVICE_IID)
                               : loader.errorString();
    throw UserError(QStringLiteral("Cannot load the print module %1: %2").arg(path, reason));
}

PrintService& printService() {
    // A failed load throws out of the initialiser, so the next print tries again.
    static PrintService& service =
        loadPrintService(printModulePaths(QCoreApplication::applicationDirPath()));
    return service;
}

} // namespace quenmark::ui
