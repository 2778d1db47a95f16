#include "BuildSettings.h"
#include "PlatformChoice.h"
#include "ShutdownSignals.h"
#include "Unit1.h"
#include "settings/SettingsLocation.h"

#include <QApplication>
#include <QFile>
#include <cstdio>
// NOTE: a Windows copy keeps Qt's plugins beside the executable by design.
#ifdef Q_OS_UNIX
#include "PluginFolders.h"
#endif

int main(int argc, char* argv[]) {
#ifdef Q_OS_UNIX
    const QString executableFolder =
        QFile::decodeName(quenmark::settings::executableDirectory().c_str());
    // Qt would read it before the program could judge what it says.
    if (const QString planted = quenmark::ui::PluginFolders::plantedConfiguration(executableFolder);
        !planted.isEmpty()) {
        std::fprintf(stderr, "Quenmark does not start: %s.\n", qPrintable(planted));
        return 1;
    }
    quenmark::ui::PluginFolders pluginFolders(executableFolder);
#endif
    const bool platformChosen = quenmark::ui::applyPlatformChoice(argc, argv);
    QApplication app(argc, argv);
#ifdef Q_OS_UNIX
    pluginFolders.applicationCreated();
#endif
    // What the read-me viewer and the browser run on is theirs to choose.
    if (platformChosen)
        qunsetenv("QT_QPA_PLATFORM");
    QApplication::setApplicationName(QStringLiteral("Quenmark"));
    QApplication::setDesktopFileName(QLatin1String(quenmark::ui::build::kAppId));

    // Outlives the window, so that a signal during the final save is no default death.
    quenmark::ui::ShutdownSignals shutdownSignals;
    quenmark::ui::TForm1 form;
    shutdownSignals.setHandler([&form] { form.closeUnattended(); });
    form.show();
    QApplication::exec();
    shutdownSignals.setHandler({});
    return 0;
}
