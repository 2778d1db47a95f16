// The loader as the program uses it: no print module linked in, only the built module file.
#include "PrintServiceLoader.h"

#include "BuildSettings.h"
#include "ErrorReport.h"
#include "FolderTrust.h"
#include "PrintService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenmark::ui {
namespace {

// NOTE: a spooler address that leads nowhere, so that no printer of the machine
// running the tests is found; CUPS reads it once, before the first printer query.
const bool kNoSpooler = qputenv("CUPS_SERVER", "/nonexistent/quenmark-test/cups.sock");

const QString kModule = QStringLiteral(QUENMARK_PRINT_MODULE);
const QString kName = QFileInfo(kModule).fileName();

TEST(PrintModulePath, AnInstalledCopyTakesOnlyItsInstalledModuleAnyOtherOnlyTheOneBesideIt) {
    const QString installed = printModulePath(QStringLiteral("/opt/q/bin"));
    EXPECT_TRUE(installed.startsWith(QStringLiteral("/opt/q/"))) << installed.toStdString();
    EXPECT_TRUE(installed.endsWith(QStringLiteral("/quenmark/") + kName))
        << installed.toStdString();
    EXPECT_FALSE(installed.contains(QStringLiteral(".."))) << installed.toStdString();

    // A copy that cannot tell its own folder: only where the build installs the module.
    EXPECT_EQ(printModulePath({}),
              QDir(QString::fromUtf8(build::kInstalledModuleFolder)).filePath(kName));
    EXPECT_TRUE(QDir::isAbsolutePath(printModulePath({})));

    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    EXPECT_EQ(printModulePath(bin), bin + u'/' + kName); // a portable copy, a build tree
    const QString inPrefix =
        QDir::cleanPath(bin + u'/' + QString::fromUtf8(build::kPrintModuleFolder) + u'/' + kName);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(inPrefix).path()));
    ASSERT_TRUE(QFile::copy(kModule, inPrefix));
    ASSERT_TRUE(QFile::copy(kModule, bin + u'/' + kName));
    EXPECT_EQ(printModulePath(bin), inPrefix); // never the one beside it
}

TEST(LoadPrintService, LoadsTheModuleAndKeepsItLoaded) {
    PrintService& service = loadPrintService(kModule);
    EXPECT_FALSE(service.hasDefaultPrinter());
    EXPECT_EQ(&loadPrintService(kModule), &service);
}

QString loadError(const QString& path) {
    try {
        loadPrintService(path);
        return QStringLiteral("loaded");
    } catch (const UserError& error) {
        return error.message();
    }
}

// A module that another user could have put or changed is not loaded, and the message says
// where the loader looked and why it did not load.
TEST(LoadPrintService, RefusesModulesOthersCouldChangeAndNamesWhereItLooked) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString notAModule = dir.filePath(QStringLiteral("plain/") + kName);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(notAModule).path()));
    QFile file(notAModule);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a library");
    file.close();
    const auto copyTo = [&](const QString& folder, mode_t folderMode) {
        QString path = dir.filePath(folder + u'/' + kName);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        EXPECT_TRUE(QFile::copy(kModule, path));
        EXPECT_EQ(::chmod(QFile::encodeName(QFileInfo(path).path()).constData(), folderMode), 0);
        return path;
    };
    const QString openFolder = copyTo(QStringLiteral("open"), 0777);
    const QString openFile = copyTo(QStringLiteral("openfile"), 0755);
    ASSERT_EQ(::chmod(QFile::encodeName(openFile).constData(), 0666), 0);
    const QString linkInOpenFolder = copyTo(QStringLiteral("linked"), 0755);
    QFile::remove(linkInOpenFolder);
    ASSERT_TRUE(QFile::link(openFolder, linkInOpenFolder));
    // A folder anyone may write above one that is the user's own.
    const QString belowOpen = copyTo(QStringLiteral("above/below"), 0755);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath(QStringLiteral("above"))).constData(), 0777),
              0);
    const QString missing = dir.filePath(QStringLiteral("missing/") + kName);
    const QString kOthers =
        QStringLiteral("it or its folder may be changed by users other than you and root");

    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {missing, QStringLiteral("there is no such file")},
        {openFolder, kOthers},
        {openFile, kOthers},
        {linkInOpenFolder, kOthers},
        {belowOpen, kOthers},
        {notAModule, {}}, // Qt's own reason
    };
    for (const auto& c : cases) {
        const QString message = loadError(c.path);
        EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot load the print module ") + c.path +
                                       QStringLiteral(": ") + c.reason))
            << message.toStdString();
    }

    // Another user's module in a folder of the user's.
    const QString theirs = copyTo(QStringLiteral("theirs"), 0755);
    if (::geteuid() == 0)
        ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 54321, 54321), 0);
    else
        files::replaceAccountForTests(files::Account{54321, std::nullopt});
    EXPECT_EQ(loadError(theirs), QStringLiteral("Cannot load the print module ") + theirs +
                                     QStringLiteral(": ") + kOthers);
    files::replaceAccountForTests(std::nullopt);
}

// What is loaded is the file that was judged, whatever its name leads to by the time it loads:
// here a module that only leaves a mark takes the judged one's place between the two.
TEST(LoadPrintService, LoadsTheFileItJudgedWhateverTakesItsPlaceMeanwhile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString mark = dir.filePath(QStringLiteral("mark"));
    ASSERT_TRUE(qputenv("QUENMARK_TEST_MARK", QFile::encodeName(mark)));
    const auto path = [&dir](const QString& name) { return dir.filePath(name).toStdString(); };
    const struct {
        const char* name;
        std::function<void(const QString&)> swap; // given the case's folder
    } cases[] = {
        {"file",
         [&](const QString& folder) {
             std::filesystem::rename(path(folder + QStringLiteral("/planted/") + kName),
                                     path(folder + QStringLiteral("/judged/") + kName));
         }},
        {"folder link",
         [&](const QString& folder) {
             std::filesystem::create_symlink("planted", path(folder + QStringLiteral("/new")));
             std::filesystem::rename(path(folder + QStringLiteral("/new")),
                                     path(folder + QStringLiteral("/via")));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = QString::fromUtf8(c.name).replace(u' ', u'-');
        ASSERT_TRUE(QDir(dir.path()).mkpath(folder + QStringLiteral("/judged")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(folder + QStringLiteral("/planted")));
        ASSERT_TRUE(
            QFile::copy(kModule, dir.filePath(folder + QStringLiteral("/judged/") + kName)));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUENMARK_MARK_MODULE),
                                dir.filePath(folder + QStringLiteral("/planted/") + kName)));
        std::filesystem::create_symlink("judged", path(folder + QStringLiteral("/via")));
        setBeforeLoadForTests([&] { c.swap(folder); });
        EXPECT_EQ(loadError(dir.filePath(folder + QStringLiteral("/via/") + kName)),
                  QStringLiteral("loaded"));
        setBeforeLoadForTests({});
        EXPECT_FALSE(QFile::exists(mark)) << "the planted module ran";
    }
    ASSERT_TRUE(qunsetenv("QUENMARK_TEST_MARK"));
}

} // namespace
} // namespace quenmark::ui
