#pragma once
// Qt looks for plugins (platforms, styles, image formats, ...) in its own folders and, unless
// told otherwise, in the executable's folder too. A copy of the program in a folder that others
// may write must not run what they put beside it. (Qt reads no qt.conf from there either: the
// program carries its own, with Qt's own paths.)
#include <QByteArray>
#include <QString>

namespace quenmark::ui {

class PluginFolders {
public:
    // Before the application object exists: arranges that Qt leaves the executable's folder
    // out of its plugin search path (its own folders and QT_PLUGIN_PATH stay), whatever
    // characters its path holds. `executableFolder` empty: the system does not tell, and the
    // folder Qt will take from `argv0` is left out instead. Throws UserError when that cannot
    // be arranged.
    PluginFolders(const QString& executableFolder, const char* argv0);
    PluginFolders(const PluginFolders&) = delete;
    PluginFolders& operator=(const PluginFolders&) = delete;
    ~PluginFolders();

    // Once the application exists: the environment is given back as it was, for the programs
    // the user opens from this one. Throws UserError when the executable's folder is among
    // Qt's plugin folders all the same.
    void applicationCreated();

private:
    bool configured_;
    QString folder_;
    QByteArray pluginPath_;
    bool pluginPathSet_ = false;
    int folderFd_ = -1;
};

} // namespace quenmark::ui
