#pragma once
// Qt looks for plugins (platforms, styles, image formats, ...) in its own folders and, unless
// told otherwise, in the executable's folder too, and reads a qt.conf found there. A copy of
// the program in a folder that others may write must not run what they put beside it.
#include <QString>

namespace quenmark::ui {

class PluginFolders {
public:
    // Before the application object exists: arranges that Qt leaves the executable's folder
    // out of its plugin search path (its own folders and QT_PLUGIN_PATH stay).
    explicit PluginFolders(const QString& executableFolder);
    // Once the application exists, the environment is given back as it was, for the programs
    // the user opens from this one.
    void applicationCreated();

    // Why Qt must not start here: a qt.conf (or qt6.conf) beside the executable that someone
    // other than the user or root could have put or changed there; else empty.
    static QString plantedConfiguration(const QString& executableFolder);

private:
    QString folder_;
    QByteArray pluginPath_;
    bool pluginPathSet_ = false;
};

} // namespace quenmark::ui
