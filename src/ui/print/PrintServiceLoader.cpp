#include "PrintServiceLoader.h"

#include "BuildSettings.h"
#include "ErrorReport.h"
#include "PrintService.h"
#include "SettingsLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QPluginLoader>
#include <functional>
#ifdef Q_OS_UNIX
#include "FilePlace.h"

#include <sys/stat.h>
#endif

namespace quenmark::ui {
namespace {

std::function<void()>& beforeLoad() {
    static std::function<void()> hook;
    return hook;
}

[[noreturn]] void refuse(const QString& path, const QString& reason) {
    throw UserError(QStringLiteral("Cannot load the print module %1: %2").arg(path, reason));
}

#ifdef Q_OS_UNIX
// The instance of the module open as `fd`, loaded through that descriptor so that what was
// judged is what runs, whatever is renamed meanwhile. Throws when it cannot be loaded.
QObject* loadJudged(files::FileDescriptor fd, const QString& path) {
    if (beforeLoad())
        beforeLoad()();
    QString name = QStringLiteral("/proc/self/fd/%1").arg(fd.get());
    struct stat opened {};
    struct stat named {};
    // NOTE: without /proc the name is loaded again; every name on its way is the user's or
    // root's and no one else can change it, so it still leads to what was judged.
    if (::fstat(fd.get(), &opened) != 0 ||
        ::stat(QFile::encodeName(name).constData(), &named) != 0 || opened.st_dev != named.st_dev ||
        opened.st_ino != named.st_ino)
        name = QFileInfo(path).absoluteFilePath();
    QLibrary library(name);
    library.setLoadHints(QLibrary::PreventUnloadHint);
    using Instance = QObject* (*)();
    const auto instance = reinterpret_cast<Instance>(library.resolve("qt_plugin_instance"));
    if (!instance)
        refuse(path,
               library.isLoaded() ? QStringLiteral("it is no Qt plugin") : library.errorString());
    // The loader keeps the name for as long as the module stays, so another module is never
    // taken for this one by a reused descriptor number.
    static_cast<void>(fd.release());
    return instance();
}
#endif

// The module's instance at `path`; throws when it may not or cannot be loaded.
QObject* loadModule(const QString& path) {
    if (!QFileInfo::exists(path))
        refuse(path, QStringLiteral("there is no such file"));
#ifdef Q_OS_UNIX
    std::optional<files::FileDescriptor> judged = files::openGuardedFile(
        std::filesystem::path(QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString()));
    if (!judged)
        refuse(path,
               QStringLiteral("it or its folder may be changed by users other than you and root"));
    return loadJudged(std::move(*judged), path);
#else
    QPluginLoader loader(QFileInfo(path).canonicalFilePath());
    if (QObject* instance = loader.instance())
        return instance;
    refuse(path, loader.errorString());
#endif
}

} // namespace

void setBeforeLoadForTests(std::function<void()> hook) {
    beforeLoad() = std::move(hook);
}

QString printModulePath(const QString& executableFolder) {
    const QString name = QString::fromUtf8(build::kPrintModuleName);
    if (executableFolder.isEmpty())
        return QDir(QString::fromUtf8(build::kInstalledModuleFolder)).filePath(name);
    const QDir beside(executableFolder);
    QString installed = QDir::cleanPath(
        beside.filePath(QString::fromUtf8(build::kPrintModuleFolder)) + u'/' + name);
    if (QFileInfo::exists(installed) ||
        settings::isSystemDirectory(std::filesystem::path(executableFolder.toStdString())))
        return installed;
    return beside.filePath(name);
}

PrintService& loadPrintService(const QString& path) {
    for (QObject* linkedIn : QPluginLoader::staticInstances())
        if (auto* service = qobject_cast<PrintService*>(linkedIn))
            return *service;

    if (auto* service = qobject_cast<PrintService*>(loadModule(path)))
        return *service;
    refuse(path, QStringLiteral("it does not offer " QUENMARK_PRINT_SERVICE_IID));
}

PrintService& printService() {
    // A failed load throws out of the initialiser, so the next print tries again.
    static PrintService& service = loadPrintService(
        printModulePath(QFile::decodeName(settings::executableDirectory().c_str())));
    return service;
}

} // namespace quenmark::ui
