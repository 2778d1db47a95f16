#include "Unit1.h"

#include "BookText.h"
#include "BuildSettings.h"
#include "CommandSet.h"
#include "CommandTable.h"
#include "DisplayArea.h"
#include "ErrorReport.h"
#include "ExitSave.h"
#include "FlashTimer.h"
#include "ImageList.h"
#include "KeyRouter.h"
#include "PictureNames.h"
#include "ProgramStyle.h"
#include "QtUserDialogs.h"
#include "ReadingNotice.h"
#include "ScreenAwake.h"
#include "SettingsLocation.h"
#include "TextList.h"
#include "WheelZoom.h"
#include "WindowMenu.h"
#include "WrappingMenuBar.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLayout>
#include <QMenu>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <ctime>

namespace quenmark::ui {

namespace {

// How long the look must stay unchanged before it is saved while the program runs: a drag or
// a resize writes once, when it ends.
constexpr int kQuietSaveDelayMs = 1000;

// Rows that touch each other and their container's edges.
QVBoxLayout* flushRows(QWidget* container) {
    auto* rows = new QVBoxLayout(container);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    return rows;
}

} // namespace

TForm1::TForm1(QWidget* parent) : TForm1(Options{}, parent) {}

TForm1::TForm1(Options options, QWidget* parent)
    : QMainWindow(parent), options_(std::move(options)),
      settingsFile_(options_.settingsFile.empty()
                        ? settings::settingsFilePath(settings::executableDirectory())
                        : options_.settingsFile) {
    // Before the window's widgets exist, so that they are polished once, not twice.
    installProgramStyle();
    if (options_.dialogs) {
        dialogs_ = options_.dialogs;
    } else {
        ownDialogs_ = std::make_unique<QtUserDialogs>(this);
        dialogs_ = ownDialogs_.get();
    }
    buildWindow();
    buildDisplay();
    buildCommands();
    buildBars();
    buildHiddenParts();
    buildKeys();
    quietSave_ = new QTimer(this);
    quietSave_->setSingleShot(true);
    quietSave_->setInterval(kQuietSaveDelayMs);
    connect(quietSave_, &QTimer::timeout, this, &TForm1::saveQuietly);
    reportingErrors([this] { FormCreate(); });
    created_ = true;
    keepForExit();
}

TForm1::~TForm1() {
    created_ = false;
    quietSave_->stop();
    settings::forgetForExit();
    // Children still exist here, so the settings see the window as it is.
    if (unattended_)
        runReportingErrors(reportOnStandardError, [this] { FormDestroy(); });
    else
        reportingErrors([this] { FormDestroy(); });
    qApp->removeEventFilter(keyRouter_);
}

void TForm1::reportingErrors(const std::function<void()>& handler) {
    runReportingErrors(*dialogs_, handler);
    // Any command may have changed the look.
    keepForExit();
}

void TForm1::closeUnattended() {
    unattended_ = true;
    close();
}

void TForm1::keepForExit() {
    if (created_ && settings::keepForExit(settingsFile_, collectSettings()))
        quietSave_->start();
}

void TForm1::saveQuietly() {
    // Nobody asked for this save: a failure waits for the one at exit, which shows it.
    runReportingErrors(reportOnStandardError, [this] {
        settings::saveSettingsIfChanged(settingsFile_, collectSettings());
    });
}

// --- construction -------------------------------------------------------

void TForm1::buildWindow() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Orvane [Tessarine]"));
    setWindowIcon(programIcon());
    setGeometry(284, 183, 647, 365);
    // NOTE: the layout would make the minimum room for the menu bar wrapped at the display's
    // smallest width, taller than a first run's 200 pixels; only the window manager's minimum
    // applies to the window.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
}

void TForm1::buildDisplay() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("clientArea"));
    auto* rows = flushRows(central);
    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    rows->addLayout(middle, 1);

    // Empty docks on the other edges; they take no room while empty.
    auto makeDock = [central](const char* name) {
        auto* dock = new QWidget(central);
        dock->setObjectName(QLatin1String(name));
        dock->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        dock->setFixedSize(0, 0);
        return dock;
    };
    middle->addWidget(makeDock("TBDock4"));

    bg_ = new QFrame(central);
    bg_->setObjectName(QStringLiteral("bg"));
    bg_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bg_->setLineWidth(2);
    bg_->setAutoFillBackground(true);
    bg_->setFocusPolicy(Qt::StrongFocus);
    bg_->setAccessibleName(QStringLiteral("Reading panel"));
    middle->addWidget(bg_, 1);
    middle->addWidget(makeDock("TBDock2"));
    rows->addWidget(makeDock("TBDock3"));

    auto* inside = new QVBoxLayout(bg_);
    inside->setContentsMargins(2, 2, 2, 2);
    main_ = new DisplayArea(bg_);
    main_->setObjectName(QStringLiteral("main"));
    main_->setAccessibleName(QStringLiteral("Verse text"));
    // A first run's look until the settings file is read.
    const settings::Settings firstRun;
    QFont font(QString::fromStdString(firstRun.fontName));
    setPointSize(font, firstRun.fontSize);
    main_->setDisplayFont(font);
    main_->setContextMenuPolicy(Qt::CustomContextMenu);
    inside->addWidget(main_);
    // The panel follows every change of the display's background, palette changes included.
    connect(main_, &DisplayArea::backgroundColorChanged, this, &TForm1::paintPanel);
    new WheelZoom(
        {main_->viewport(), main_->verticalScrollBar()},
        [this](int steps) { reportingErrors([&] { zoomDisplay(steps); }); }, this);
    new ReadingNotice(*main_->document(), *this, {bg_, main_});
    setCentralWidget(central);
    bg_->setFocus(Qt::OtherFocusReason);
}

void TForm1::paintPanel() {
    QPalette palette = bg_->palette();
    palette.setColor(QPalette::Window, main_->resolvedBackgroundColor());
    bg_->setPalette(palette);
}

void TForm1::buildCommands() {
    auto* dock = new QWidget(this);
    dock->setObjectName(QStringLiteral("TBDock1"));
    auto* rows = flushRows(dock);

    menuBar_ = new WrappingMenuBar(dock);
    menuBar_->setObjectName(QStringLiteral("TBToolbar1"));
    menuBar_->setAccessibleName(QStringLiteral("Menu bar"));
    rows->addWidget(menuBar_);

    toolBar_ = new QToolBar(dock);
    toolBar_->setObjectName(QStringLiteral("Toolbar"));
    toolBar_->setAccessibleName(QStringLiteral("Button bar"));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setIconSize(QSize(kPictureSize, kPictureSize));
    rows->addWidget(toolBar_);
    setMenuWidget(dock);
    // The button that brings back what a narrow window leaves out.
    if (auto* more = toolBar_->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QStringLiteral("More buttons"));

    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    connect(main_, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& at) { popup->popup(main_->mapToGlobal(at)); });

    commands_ = new CommandSet(commandTable(), {*this, *menuBar_, *popup, *toolBar_},
                               [this](Command command) {
                                   if (const Handler handler = handlerOf(command))
                                       reportingErrors([&] { (this->*handler)(); });
                               });
    windowMenu_ = new WindowMenu(*this, *menuBar_, *commands_->action(Command::HideMenu), *popup);
    // The bars follow their check marks, however those change.
    connect(commands_->action(Command::Toolbar1), &QAction::toggled, this, [this](bool shown) {
        toolBar_->setVisible(shown);
        // NOTE: the bar shares its row block with the wrapping menu bar; settling that block
        // now lets the window hand the room to the display on the next pass, not one later.
        menuWidget()->layout()->activate();
    });
}

void TForm1::buildBars() {
    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName(QStringLiteral("StatusBar1"));
    statusBar_->setAccessibleName(QStringLiteral("Status bar"));
    setStatusBar(statusBar_);
    connect(commands_->action(Command::StatusBar2), &QAction::toggled, statusBar_,
            &QWidget::setVisible);

    // A right-click on a bar opens the window menu, so a hidden menu bar can come back.
    for (QWidget* bar :
         {menuWidget(), static_cast<QWidget*>(toolBar_), static_cast<QWidget*>(statusBar_)}) {
        bar->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(bar, &QWidget::customContextMenuRequested, this,
                [this, bar](const QPoint& at) { windowMenu_->popup(bar->mapToGlobal(at)); });
    }
    setContextMenuPolicy(Qt::NoContextMenu);
}

void TForm1::buildHiddenParts() {
    auto* hidden = new QWidget(this);
    hidden->setObjectName(QStringLiteral("Panel1"));
    hidden->hide();
    new TextList("ch1", book::chapterLines(0), hidden);
    new TextList("ch2", book::chapterLines(1), hidden);
    new TextList("ch3", book::chapterLines(2), hidden);
    new TextList("comment", book::commentaryLines(), hidden);

    timer_ = new FlashTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    connect(timer_, &FlashTimer::timeout, this,
            [this] { reportingErrors([this] { Timer1Timer(); }); });
    // The desktop leaves the screen on while the verses advance by themselves.
    auto* awake = new ScreenAwake(QLatin1String(build::kAppId),
                                  QStringLiteral("Reading in flash mode"), this);
    connect(timer_, &FlashTimer::activeChanged, awake, &ScreenAwake::keep);
    reader_ = std::make_unique<reader::Reader>(*main_, *timer_);
}

void TForm1::buildKeys() {
    keyRouter_ = new KeyRouter({*this, *commands_, *menuBar_, *windowMenu_, *bg_,
                                [this](int virtualKey) { FormKeyDown(virtualKey); },
                                [this](bool forward) { focusNextPrevChild(forward); }});
    qApp->installEventFilter(keyRouter_);
}

// --- start-up and shutdown ----------------------------------------------

void TForm1::FormCreate() {
    applySettings(settings::loadSettings(settingsFile_));
    if (options_.seedFromClock)
        reader_->random().seed(static_cast<std::uint32_t>(std::time(nullptr)));
    reader_->randomVerse();
    main_->setCaret(0);
    reader_->keyBuffer().clear();
}

void TForm1::FormDestroy() {
    settings::saveSettings(settingsFile_, collectSettings());
}

std::filesystem::path TForm1::settingsFile() const {
    return settingsFile_;
}

// --- keys ---------------------------------------------------------------

void TForm1::FormKeyDown(int virtualKey) {
    // The display never keeps the focus after a key.
    bg_->setFocus(Qt::OtherFocusReason);
    reader_->keyDown(virtualKey);
}

// --- verse commands -----------------------------------------------------

void TForm1::Next1Click() {
    reader_->nextVerse(reader::NextSender::NextCommand);
}
void TForm1::Previous1Click() {
    reader_->previousVerse();
}
void TForm1::Selected1Click() {
    reader_->selectVerseCommand(*dialogs_);
}
void TForm1::Random1Click() {
    reader_->randomVerse();
}
void TForm1::Flash1Click() {
    reader_->flashCommand(*dialogs_);
}
void TForm1::Timer1Timer() {
    reader_->flashTick();
}
void TForm1::Exit1Click() {
    close();
}

// --- window events ------------------------------------------------------

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    keepForExit();
}

void TForm1::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    keepForExit();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    keepForExit();
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (outer_.fitPending())
        // NOTE: the window manager adds its frame only after mapping the window.
        QTimer::singleShot(150, this, [this] { fitOuterSize(); });
}

} // namespace quenmark::ui
