// The loader as the program uses it: no print module linked in, only the built module file.
#include "print/PrintServiceLoader.h"

#include "BuildSettings.h"
#include "ErrorReport.h"
#include "print/PrintService.h"
#include "settings/FolderTrust.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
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
        settings::replaceAccountForTests(settings::Account{54321, std::nullopt});
    EXPECT_EQ(loadError(theirs), QStringLiteral("Cannot load the print module ") + theirs +
                                     QStringLiteral(": ") + kOthers);
    settings::replaceAccountForTests(std::nullopt);
}

} // namespace
} // namespace quenmark::ui
