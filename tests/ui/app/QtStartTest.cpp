// What the program tells Qt before and after the application exists: Qt's own paths built in
// (so no qt.conf beside the executable counts), and a start that stops when the executable's
// folder is among Qt's plugin folders all the same.
#include "ErrorReport.h"
#include "PluginFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quenmark::ui {
namespace {

// Qt's own tool, which reads no configuration of this program's, as the oracle.
QString qtPath(const QString& key) {
    QProcess tool;
    tool.start(QStringLiteral("qtpaths6"), {QStringLiteral("--query"), key});
    if (!tool.waitForFinished() || tool.exitCode() != 0)
        return QStringLiteral("(qtpaths6 failed)");
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

TEST(QtStart, TheBuiltInConfigurationNamesQtsOwnPaths) {
    const PluginFolders folders({}, nullptr);
    ASSERT_TRUE(QFile::exists(QStringLiteral(":/qt/etc/qt.conf")));
    const struct {
        QLibraryInfo::LibraryPath path;
        const char* key;
    } cases[] = {
        {QLibraryInfo::PrefixPath, "QT_INSTALL_PREFIX"},
        {QLibraryInfo::ArchDataPath, "QT_INSTALL_ARCHDATA"},
        {QLibraryInfo::DataPath, "QT_INSTALL_DATA"},
        {QLibraryInfo::LibrariesPath, "QT_INSTALL_LIBS"},
        {QLibraryInfo::LibraryExecutablesPath, "QT_INSTALL_LIBEXECS"},
        {QLibraryInfo::BinariesPath, "QT_INSTALL_BINS"},
        {QLibraryInfo::PluginsPath, "QT_INSTALL_PLUGINS"},
        {QLibraryInfo::QmlImportsPath, "QT_INSTALL_QML"},
        {QLibraryInfo::TranslationsPath, "QT_INSTALL_TRANSLATIONS"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QLibraryInfo::path(c.path).toStdString(),
                  qtPath(QString::fromUtf8(c.key)).toStdString())
            << c.key;
}

TEST(QtStart, TheExecutablesFolderAmongQtsPluginFoldersStopsTheStart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = QDir(dir.path()).canonicalPath();
    // The test's own application searches its folder, as Qt does unless told otherwise.
    const QString testsFolder = QDir(QCoreApplication::applicationDirPath()).canonicalPath();
    QCoreApplication::removeLibraryPath(testsFolder);
    PluginFolders folders(folder, nullptr);
    EXPECT_NO_THROW(folders.applicationCreated());
    QCoreApplication::addLibraryPath(folder);
    try {
        folders.applicationCreated();
        ADD_FAILURE() << "the start went on";
    } catch (const UserError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Quenmark does not start: Qt looks for plugins "
                                                  "in %1, the program's folder, where others may "
                                                  "put them")
                                       .arg(folder));
    }
    QCoreApplication::removeLibraryPath(folder);
    QCoreApplication::addLibraryPath(testsFolder);
}

} // namespace
} // namespace quenmark::ui
