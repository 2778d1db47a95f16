// The loader as the program uses it: no print module linked in, only the built module file.
#include "ui/PrintServiceLoader.h"

#include "ui/ErrorReport.h"
#include "ui/PrintService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quenmark::ui {
namespace {

// NOTE: a spooler address that leads nowhere, so that no printer of the machine
// running the tests is found; CUPS reads it once, before the first printer query.
const bool kNoSpooler = qputenv("CUPS_SERVER", "/nonexistent/quenmark-test/cups.sock");

TEST(PrintModulePaths, BesideTheProgramThenItsInstalledFolderUnderTheSamePrefix) {
    const QStringList paths = printModulePaths(QStringLiteral("/opt/q/bin"));
    ASSERT_EQ(paths.size(), 2);
    const QString name = QFileInfo(QStringLiteral(QUENMARK_PRINT_MODULE)).fileName();
    EXPECT_EQ(paths[0], QStringLiteral("/opt/q/bin/") + name);
    EXPECT_TRUE(paths[1].startsWith(QStringLiteral("/opt/q/"))) << paths[1].toStdString();
    EXPECT_TRUE(paths[1].endsWith(QStringLiteral("/quenmark/") + name)) << paths[1].toStdString();
    EXPECT_FALSE(paths[1].contains(QStringLiteral(".."))) << paths[1].toStdString();
}

TEST(LoadPrintService, TakesTheFirstModuleThatExistsAndKeepsItLoaded) {
    const QStringList paths = {QStringLiteral("/nonexistent/libquenmark-print.so"),
                               QStringLiteral(QUENMARK_PRINT_MODULE)};
    PrintService& service = loadPrintService(paths);
    EXPECT_FALSE(service.hasDefaultPrinter());
    EXPECT_EQ(&loadPrintService(paths), &service);
}

TEST(LoadPrintService, FailsWithTheReasonWhenNoModuleCanBeLoaded) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString notAModule = dir.filePath(QStringLiteral("libquenmark-print.so"));
    QFile file(notAModule);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a library");
    file.close();
    const QString missing = dir.filePath(QStringLiteral("missing/libquenmark-print.so"));
    const struct {
        QStringList paths;
        QString named; // the module the message must name
    } cases[] = {
        {{missing}, missing},
        {{missing, notAModule}, notAModule},
    };
    for (const auto& c : cases) {
        try {
            loadPrintService(c.paths);
            ADD_FAILURE() << "loaded " << c.paths.join(u' ').toStdString();
        } catch (const UserError& error) {
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("Cannot load the print module")))
                << error.what();
            EXPECT_TRUE(error.message().contains(c.named)) << error.what();
        }
    }
}

} // namespace
} // namespace quenmark::ui
