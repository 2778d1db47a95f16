#include "BuildSettings.h"
#include "ErrorReport.h"
#include "PlatformChoice.h"
#include "QtUserDialogs.h"
#include "SettingsLocation.h"
#include "ShutdownSignals.h"
#include "Unit1.h"

#include <QApplication>
#include <QFile>
#include <memory>
// NOTE: a Windows copy keeps Qt's plugins beside the executable by design.
#ifdef Q_OS_UNIX
#include "PluginFolders.h"
#endif

int main(int argc, char* argv[]) {
#ifdef Q_OS_UNIX
    // Before Qt starts there is no box to show a refusal in.
    std::unique_ptr<quenmark::ui::PluginFolders> pluginFolders;
    bool refused = false;
    quenmark::ui::runReportingErrors(
        [&refused](const QString& text) {
            quenmark::ui::reportOnStandardError(text);
            refused = true;
        },
        [&] {
            pluginFolders = std::make_unique<quenmark::ui::PluginFolders>(
                QFile::decodeName(quenmark::settings::executableDirectory().c_str()),
                argc > 0 ? argv[0] : nullptr);
        });
    if (refused)
        return 1;
#endif
    const bool platformChosen = quenmark::ui::applyPlatformChoice(argc, argv);
    QApplication app(argc, argv);
    int status = 1;
    // An error that escapes the start-up goes to the error box (and standard error).
    quenmark::ui::QtUserDialogs startDialogs(nullptr);
    quenmark::ui::runReportingErrors(
        [&startDialogs](const QString& text) {
            quenmark::ui::reportOnStandardError(text);
            startDialogs.errorBox(text);
        },
        [&] {
#ifdef Q_OS_UNIX
            pluginFolders->applicationCreated();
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
            status = 0;
        });
    return status;
}
