#pragma once
// The main window: builds its parts, keeps its look in the settings file, and holds the
// handlers of the menu items, buttons, keys and the flash timer, which call the reader.
#include "FontSizing.h"
#include "OuterGeometry.h"
#include "Reader.h"
#include "Settings.h"

#include <QMainWindow>
#include <filesystem>
#include <functional>
#include <memory>

class QFrame;
class QPrinter;
class QToolBar;
class QStatusBar;
class QTimer;

namespace quenmark::ui {

class CommandSet;
class DisplayArea;
class FlashTimer;
class FindDialog;
class KeyRouter;
class UserDialogs;
class WindowMenu;
class WrappingMenuBar;
class TAboutBox;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    struct Options {
        std::filesystem::path settingsFile; // empty: settingsFilePath() decides, once
        UserDialogs* dialogs = nullptr;     // null: the real dialogs
        bool seedFromClock = true;          // tests seed the generator themselves
    };

    explicit TForm1(Options options, QWidget* parent = nullptr);
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    reader::Reader& reader() { return *reader_; }
    DisplayArea& display() const { return *main_; }
    UserDialogs& dialogs() const { return *dialogs_; }
    // The menu items and buttons; their handlers are this window's *Click members.
    CommandSet& commands() const { return *commands_; }
    WindowMenu& windowMenu() const { return *windowMenu_; }
    WrappingMenuBar& menuBarWidget() const { return *menuBar_; }
    // The About box; built on first use unless one is given.
    void setAboutBox(TAboutBox* about);

    // Runs a handler so that an escaping error lands in the error box.
    void reportingErrors(const std::function<void()>& handler);

    // Ctrl + wheel over the display: the display font this many points larger.
    void zoomDisplay(int steps);
    // The find dialog's Find Next.
    void Find();

    // Closes as the close box does, for a request that nobody watches (a signal): an error
    // while saving goes to standard error instead of a box that waits for a click.
    void closeUnattended();

    // The look as the settings file keeps it.
    settings::Settings collectSettings() const;
    void applySettings(const settings::Settings& values);
    bool staysOnTop() const;
    void setStayOnTop(bool on);
    int screenDpi() const;
    // The display font's size in points and back, through the pixel height the settings file
    // maps them onto: negative for a character height, positive for a cell height, 0 for the
    // font's default size.
    int pointSize() const;
    void setPointSize(QFont& font, int points);
    void setFontHeight(QFont& font, int height);
    std::filesystem::path settingsFile() const;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The command table names the handlers; nothing else calls them.
    friend struct CommandTableRows;

    // Menu items and buttons.
    void Next1Click();
    void Previous1Click();
    void Selected1Click();
    void Random1Click();
    void Flash1Click();
    void All1Click();
    void Print1Click();
    void Save1Click();
    void Exit1Click();
    void Selectall1Click();
    void Copy1Click();
    void Find1Click();
    void Text1Click();
    void Background1Click();
    void Default1Click();
    void Font1Click();
    void Stayontop1Click();
    void TheComment1Click();
    void About1Click();
    void Help2Click();
    void Halvenor1Click();
    void Brightmere1Click();
    void Starweft1Click();
    void Timer1Timer();
    // A key-down that reached the key handler (virtual-key code).
    void FormKeyDown(int virtualKey);

    void buildWindow();
    void buildCommands();
    void buildBars();
    void buildDisplay();
    void buildHiddenParts();
    void buildKeys();
    void FormCreate();
    void FormDestroy();
    void openLink(const char* address);
    // Gives the panel around the display the display's background colour.
    void paintPanel();
    void fitOuterSize();
    // Keeps the look in memory for a save at exit should the window never be destroyed, and
    // saves it quietly a moment after it last changed, should the process end without exit.
    void keepForExit();
    void saveQuietly();

    Options options_;
    // Decided once, at start: the file read is the file written.
    std::filesystem::path settingsFile_;
    QTimer* quietSave_ = nullptr;
    std::unique_ptr<UserDialogs> ownDialogs_;
    UserDialogs* dialogs_ = nullptr;
    DisplayArea* main_ = nullptr;
    QFrame* bg_ = nullptr;
    WrappingMenuBar* menuBar_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    CommandSet* commands_ = nullptr;
    WindowMenu* windowMenu_ = nullptr;
    FlashTimer* timer_ = nullptr;
    FindDialog* findDialog_ = nullptr;
    TAboutBox* aboutBox_ = nullptr;
    KeyRouter* keyRouter_ = nullptr;
    std::unique_ptr<reader::Reader> reader_;
    OuterGeometry outer_;
    FontSizing fontSizing_;
    bool unattended_ = false;
    bool created_ = false;
    QString lastSaveName_;
    // Made and deleted by the print module, the only code that knows QPrinter.
    struct PrinterDeleter {
        void operator()(QPrinter* printer) const;
    };
    std::unique_ptr<QPrinter, PrinterDeleter> printer_; // the one chosen last
};

} // namespace quenmark::ui
