// The Help menu: read-me file, web links and the About box.
#include "BuildSettings.h"
#include "CommandSet.h"
#include "Unit1.h"
#include "Unit2.h"
#include "UserDialogs.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

namespace quenmark::ui {

void TForm1::Help2Click() {
    // The current directory, which a save moves to the saved file's folder.
    const QString name = QString::fromUtf8(build::kReadMeName);
    const QFileInfo readme(QDir::current(), name);
    if (readme.exists() && readme.isFile())
        dialogs_->openExternally(readme.absoluteFilePath());
    else
        dialogs_->systemMessage(name + QStringLiteral(" not found!"), QStringLiteral("Help"), this);
}

void TForm1::openLink(const char* address) {
    dialogs_->openExternally(QString::fromUtf8(address));
}

void TForm1::Halvenor1Click() {
    openLink(build::kLinkHalvenor);
}
void TForm1::Brightmere1Click() {
    openLink(build::kLinkBrightmere);
}
void TForm1::Starweft1Click() {
    openLink(build::kLinkStarweft);
}

void TForm1::setAboutBox(TAboutBox* about) {
    aboutBox_ = about;
    connect(about, &TAboutBox::copyrightClicked, commands_->action(Command::Halvenor1),
            &QAction::trigger);
}

void TForm1::About1Click() {
    // Built on first use: its picture and fonts cost start-up time for a box seldom opened.
    if (!aboutBox_)
        setAboutBox(new TAboutBox(this));
    aboutBox_->exec();
}

} // namespace quenmark::ui
