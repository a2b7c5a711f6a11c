#include "app/AppDelegate.h"

#include "app/LoginItem.h"
#include "browser/AddItemsDialog.h"
#include "model/FileManagerTexts.h"
#include "model/Settings.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/GlobalShortcut.h"
#include "platform/NotificationCenter.h"
#include "platform/Trace.h"
#include "tags/Toast.h"

#include <QActionGroup>
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QSystemTrayIcon>
#include <cstdio>

namespace {

// Long enough to read a path and a reason.
constexpr double noticeSeconds = 10;

} // namespace

QIcon AppDelegate::appIcon(DockEdge edge) {
    // A window with the dock as a bar along the dock's edge, drawn so it needs no icon theme:
    // dark lines on a light halo, so that it reads on light and dark panels alike.
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(8, 11, 48, 42);
    constexpr double across = 18, along = 15;
    QRectF bar;
    switch (edge) {
    case DockEdge::left:
        bar = QRectF(frame.left(), frame.top(), across, frame.height());
        break;
    case DockEdge::right:
        bar = QRectF(frame.right() - across, frame.top(), across, frame.height());
        break;
    case DockEdge::top:
        bar = QRectF(frame.left(), frame.top(), frame.width(), along);
        break;
    case DockEdge::bottom:
        bar = QRectF(frame.left(), frame.bottom() - along, frame.width(), along);
        break;
    }
    const QColor halo(255, 255, 255, 235), ink(34, 34, 38);
    QPainterPath window;
    window.addRoundedRect(frame, 8, 8);
    p.setPen(QPen(halo, 10));
    p.setBrush(halo);
    p.drawPath(window);
    p.setClipPath(window);
    p.fillRect(bar, ink);
    p.setClipping(false);
    p.setPen(QPen(ink, 4.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(window);
    return QIcon(pm);
}

AppDelegate::AppDelegate(Services services, std::unique_ptr<DockController> dock)
    : s_(services), dock_(std::move(dock)) {
    chooseItems = [] { return AddItemsDialog::choose(); };
    connect(&menu_, &QMenu::aboutToShow, this, [this] { fill(menu_); });
}

AppDelegate::~AppDelegate() {
    s_.notes.remove(observer_);
    s_.shortcut.onPressed = nullptr;
}

void AppDelegate::applicationDidFinishLaunching() {
    Settings(s_.defaults).registerDefaults();
    statusItem_ = std::make_unique<QSystemTrayIcon>(appIcon(dock_->edge()));
    statusItem_->setToolTip(QStringLiteral("Tenvo Dock"));
    statusItem_->setContextMenu(&menu_);
    // A left click opens the same menu as a right click, as a status item does.
    connect(statusItem_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason r) {
                if (r == QSystemTrayIcon::Trigger)
                    menu_.popup(QCursor::pos());
            });
    fill(menu_);
    // Shown also without a tray: the toolkit watches for one (the XEmbed tray's manager
    // selection, the StatusNotifierWatcher's name on the bus) and puts the icon in each
    // tray that appears, as at login, where the dock can start before the panel.
    statusItem_->show();
    connect(dock_.get(), &DockController::edgeChanged, this,
            [this] { statusItem_->setIcon(appIcon(dock_->edge())); });
    dock_->optionsMenuProvider = [this] {
        auto m = std::make_unique<QMenu>();
        fill(*m);
        return m;
    };
    s_.defaults.setProblemHandler([this](const QString& problem) { notice(problem); });
    dock_->start();
    s_.shortcut.onPressed = [this] {
        Trace::line("shortcut");
        dock_->toggleKeyboard();
    };
    applyShortcut();
    // The settings window, Reset and a hand edit of the file all change the defaults.
    observer_ = s_.notes.observe(Defaults::didChange,
                                 [this](const std::optional<QString>&) { applyShortcut(); });
    // A settings file that was there (even one that could not be read) means the program
    // ran before: the autostart entry says what the user chose, and it is no first launch.
    if (s_.defaults.fileExisted() && !s_.defaults.object("startAtLogin").isValid())
        s_.defaults.set("startAtLogin", s_.login.enabled());
    s_.login.repairStale();
    s_.login.restore();
    if (!s_.defaults.boolForKey("didFirstLaunch") && !s_.defaults.fileExisted()) {
        s_.defaults.set("didFirstLaunch", true);
        s_.login.firstLaunch();
        s_.clock.after(0.8, [this] { dock_->reveal(); });
    }
}

void AppDelegate::applyShortcut() {
    const QKeySequence keys = Settings(s_.defaults).shortcut();
    if (keys != s_.shortcut.keys())
        s_.shortcut.set(keys);
}

void AppDelegate::notice(const QString& text) {
    std::fprintf(stderr, "tenvo-dock: %s\n", text.toLocal8Bit().constData());
    s_.toast.show(text, noticeSeconds);
}

void AppDelegate::applicationShouldHandleReopen() {
    Trace::line("reopen");
    showSettings();
    dock_->reveal();
}

void AppDelegate::fill(QMenu& menu) {
    menu.clear();
    auto add = [&](const QString& title, void (AppDelegate::*action)(),
                   const QKeySequence& key = {}) {
        QAction* a = menu.addAction(title);
        a->setShortcut(key);
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, action);
        return a;
    };
    add(QStringLiteral("Show Dock"), &AppDelegate::showDock);
    add(QStringLiteral("Search\u2026"), &AppDelegate::searchDock);
    add(QStringLiteral("Add Folder to Dock\u2026"), &AppDelegate::addFolder);
    add(QStringLiteral("Add Separator"), &AppDelegate::addSeparator);
    add(QStringLiteral("New Group"), &AppDelegate::newGroup);
    menu.addSeparator();

    QMenu* position = menu.addMenu(QStringLiteral("Position on Screen"));
    // One edge of four: radio items.
    auto* edges = new QActionGroup(position);
    edges->setExclusive(true);
    for (DockEdge e : DockEdges::allCases) {
        QAction* a = position->addAction(DockEdges::title(e));
        a->setData(DockEdges::rawValue(e));
        a->setCheckable(true);
        a->setActionGroup(edges);
        a->setChecked(e == dock_->edge());
        connect(a, &QAction::triggered, this, [this, a] { setPosition(a->data().toString()); });
    }
    const Settings settings(s_.defaults);
    QAction* autoHide =
        add("Auto-hide (show at the " + DockEdges::rawValue(dock_->edge()) + " edge)",
            &AppDelegate::toggleAutoHide);
    autoHide->setCheckable(true);
    autoHide->setChecked(settings.autoHide());
    const QString fileManager = dock_->fileManagerName();
    QAction* openFolders =
        add(FileManagerTexts::text(FileManagerTexts::Id::trayOpenFolders, fileManager),
            &AppDelegate::toggleOpenFolders);
    openFolders->setCheckable(true);
    openFolders->setChecked(settings.showOpenFolders());
    menu.addSeparator();

    QAction* login = add(QStringLiteral("Start at Login"), &AppDelegate::toggleStartAtLogin);
    login->setCheckable(true);
    login->setChecked(s_.login.enabled());
    if (dock_->fileManagerPermissionDenied()) {
        menu.addSeparator();
        add(FileManagerTexts::text(FileManagerTexts::Id::allowControl, fileManager),
            &AppDelegate::openAutomationSettings);
    }
    menu.addSeparator();
    add(QStringLiteral("Settings\u2026"), &AppDelegate::showSettings, QKeySequence("Ctrl+,"));
    add(QStringLiteral("About Tenvo Dock"), &AppDelegate::about);
    add(QStringLiteral("Quit Tenvo Dock"), &AppDelegate::quit, QKeySequence("Ctrl+Q"));
}

void AppDelegate::showDock() {
    Trace::line("reveal");
    dock_->reveal();
}

void AppDelegate::searchDock() {
    dock_->focusSearch();
}

void AppDelegate::addFolder() {
    dock_->addItems([this] { return chooseItems ? chooseItems() : QStringList{}; });
}

void AppDelegate::addSeparator() {
    dock_->addSeparator();
}

void AppDelegate::newGroup() {
    dock_->newGroup();
}

void AppDelegate::setPosition(const QString& rawEdge) {
    if (auto e = DockEdges::fromRawValue(rawEdge))
        dock_->setEdge(*e);
}

void AppDelegate::toggleAutoHide() {
    Settings settings(s_.defaults);
    settings.setAutoHide(!settings.autoHide());
    dock_->applyAutoHide();
}

void AppDelegate::toggleOpenFolders() {
    Settings settings(s_.defaults);
    settings.setShowOpenFolders(!settings.showOpenFolders());
    dock_->reload(true);
}

void AppDelegate::toggleStartAtLogin() {
    s_.login.set(!s_.login.enabled());
}

// Linux has no privacy pane for controlling the file manager: the settings window says
// which file managers answer.
void AppDelegate::openAutomationSettings() {
    showSettings();
}

void AppDelegate::showSettings() {
    Trace::line("settings");
    if (showSettingsWindow)
        showSettingsWindow();
}

std::unique_ptr<QMessageBox> AppDelegate::aboutBox(const QString& fileManager) {
    auto box = std::make_unique<QMessageBox>();
    box->setWindowTitle(QStringLiteral("About Tenvo Dock"));
    box->setIconPixmap(appIcon().pixmap(64, 64));
    box->setText(QStringLiteral("<b>Tenvo Dock</b><br>Version ") + TENVO_VERSION);
    // The text colour of the box's own palette: a "mid" grey is barely readable on the
    // window's light grey.
    box->setInformativeText(
        "<span style=\"font-size:11pt\">" +
        FileManagerTexts::text(FileManagerTexts::Id::credits, fileManager).toHtmlEscaped() +
        "</span>");
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    return box;
}

void AppDelegate::about() {
    aboutBox(dock_->fileManagerName())->exec();
}

void AppDelegate::quit() {
    QApplication::quit();
}
