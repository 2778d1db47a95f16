#include "SystemOpener.h"

#include "ErrorReport.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace quenmark::ui {

void openWithSystem(const QString& urlOrPath, const SystemOpener& opener) {
    const QUrl asGiven(urlOrPath);
    // A one-letter scheme would be a Windows drive, not a web address.
    const bool address = asGiven.isValid() && asGiven.scheme().size() > 1;
    const QUrl url =
        address ? asGiven : QUrl::fromLocalFile(QFileInfo(urlOrPath).absoluteFilePath());
    // NOTE: on X11 and Wayland Qt hands the address to xdg-open; without it (xdg-utils is
    // only recommended) openUrl says why on standard error alone and returns false.
    if (!(opener ? opener(url) : QDesktopServices::openUrl(url)))
        throw UserError(QStringLiteral("Cannot open %1: no program to open it was found, or it "
                                       "could not be started")
                            .arg(address ? urlOrPath : url.toLocalFile()));
}

} // namespace quenmark::ui
