#pragma once

#include "dock/DockController.h"

#include <QMenu>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class Clock;
class Defaults;
class GlobalShortcut;
class LoginItem;
class NotificationCenter;
class QIcon;
class QMessageBox;
class QSystemTrayIcon;
class Toast;

// The application's shell: the status item and its menu, the commands it offers, the
// launch sequence and reopening.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    struct Services {
        Defaults& defaults;
        Clock& clock;
        LoginItem& login;
        // The program's one toast, shared with the dock and the file actions.
        Toast& toast;
        NotificationCenter& notes;
        // Brings the dock in with the keyboard; asked for the combination the defaults hold.
        GlobalShortcut& shortcut;
    };

    AppDelegate(Services services, std::unique_ptr<DockController> dock);
    ~AppDelegate() override;

    void applicationDidFinishLaunching();
    // A second launch asked this instance to reopen.
    void applicationShouldHandleReopen();
    // Rebuilds a menu with the status menu's rows.
    void fill(QMenu& menu);

    // Commands of the menu. The permission row opens the settings window, whose note says
    // which file managers tell the dock about their windows.
    void showDock();
    void searchDock();
    void addFolder();
    void addSeparator();
    void newGroup();
    void setPosition(const QString& rawEdge);
    void toggleAutoHide();
    void toggleOpenFolders();
    void toggleStartAtLogin();
    void openAutomationSettings();
    void showSettings();
    void about();
    void quit();

    // The status item's icon, the dock drawn on its edge; also shown in the About box.
    static QIcon appIcon(DockEdge edge = DockEdge::right);
    // The About box, not yet shown; `fileManager` names the application that opens folders.
    static std::unique_ptr<QMessageBox> aboutBox(const QString& fileManager);

    DockController& dock() { return *dock_; }
    QMenu& menu() { return menu_; }
    // Asks the user for folders and files to keep; empty when cancelled.
    std::function<QStringList()> chooseItems;
    // Shows the settings window.
    std::function<void()> showSettingsWindow;
    // Tells the user something went wrong that they should know about: on standard error
    // and in a message on screen.
    void notice(const QString& text);
    // Where the message shows.
    const Toast& toast() const { return s_.toast; }
    // The icon in the tray, or waiting for one.
    const QSystemTrayIcon& statusItem() const { return *statusItem_; }

private:
    // Asks for the stored combination; nothing when it is the one held already.
    void applyShortcut();

    Services s_;
    std::unique_ptr<DockController> dock_;
    std::unique_ptr<QSystemTrayIcon> statusItem_;
    QMenu menu_;
    int observer_ = 0;
};
