#pragma once
// Keeps Qt's own dialogs from reading and writing their settings file.
#include <QSettings>
#include <QStandardPaths>
#include <QString>

namespace quenmark::ui {

// NOTE: Qt keeps the colour dialog's custom colours and the file dialog's history,
// last folder and view in its own settings file (QtProject.conf): read when a dialog
// is built, written when it goes away. While this guard lives, that file is looked for
// in a folder that cannot exist, so nothing earlier comes back and the write fails
// quietly. Declare it before the dialog.
class QtDialogSettingsOff {
public:
    QtDialogSettingsOff() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStringLiteral("/dev/null/nowhere"));
    }
    ~QtDialogSettingsOff() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    QtDialogSettingsOff(const QtDialogSettingsOff&) = delete;
    QtDialogSettingsOff& operator=(const QtDialogSettingsOff&) = delete;
};

} // namespace quenmark::ui
