#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The desktop's handling of files: opening them, showing them in the file manager, the
// applications that open them, how they look and are described, and the alert sound. Main
// thread. Launching never waits for the application; a failure to launch passes silently.
class Workspace {
public:
    // An installed application.
    struct App {
        // Its desktop entry's id, such as "org.gnome.Evince.desktop".
        QString id;
        QString name;
        QIcon icon;
    };

    // A desktop entry file as the question before starting it shows it: what it claims to be
    // and run, and whether it may start without asking (see LauncherTrust).
    struct Launcher {
        QString path;
        QString name;
        QString command;
        bool trusted = false;
    };

    virtual ~Workspace() = default;
    // Opens a path (or a URL such as "https://…") in its default application, a desktop entry
    // and an executable as documents too: nothing is run. A folder opens in the file manager.
    virtual void open(const QString& pathOrUrl) = 0;
    // Opens the paths with the application whose desktop entry is `appId`.
    virtual void openWith(const QString& appId, const QStringList& paths) = 0;
    // Shows the paths selected in a file manager window; when no file manager answers within
    // revealWait seconds, opens the first path's folder instead. `done` comes on the main
    // thread, with false when neither could be done (no file manager is set up).
    virtual void reveal(const QStringList& paths, std::function<void(bool shown)> done) = 0;
    // The applications that can open the file, its default one first, each once.
    virtual std::vector<App> appsFor(const QString& path) const = 0;
    virtual std::optional<App> defaultApp(const QString& path) const = 0;
    // The name of the application that opens folders ("Files", "Dolphin"); empty when none
    // is set up.
    virtual QString fileManagerName() const = 0;
    // Whether opening the path would find an application (for a folder: a file manager).
    virtual bool hasApplicationFor(const QString& path) const = 0;
    // Every application the desktop shows in its menus, by name.
    virtual std::vector<App> allApps() const = 0;
    // Makes the application the default for the file's type, as the desktop's own dialogs do,
    // without waiting on the main thread. `done` comes on the main thread with why it could
    // not, or empty.
    virtual void setDefaultApp(const QString& appId, const QString& path,
                               std::function<void(const QString& error)> done) = 0;
    // The installed application with this desktop-entry id, given with or without ".desktop".
    virtual std::optional<App> app(const QString& id) const = 0;
    // The application that opens URLs of the scheme ("mailto"), when one is set up.
    virtual std::optional<App> schemeHandler(const QString& scheme) const = 0;
    // Starts the application, or brings it forward when it runs, without files. `app` is a
    // desktop-entry id or the path of a desktop entry file the user chose to start.
    virtual void launch(const QString& app) = 0;
    // Reads the desktop entry file and its trust without waiting on the main thread; `answer`
    // comes on the main thread, never after the workspace is gone.
    virtual void inspectLauncher(const QString& path,
                                 std::function<void(const Launcher&)> answer) = 0;
    // Marks the entry trusted as the file manager does: executable, and `metadata::trusted`
    // where the desktop keeps metadata. `done` comes on the main thread with why it could not,
    // or empty.
    virtual void trustLauncher(const QString& path,
                               std::function<void(const QString& error)> done) = 0;
    // Whether a program of that name is on the search path.
    virtual bool hasProgram(const QString& name) const = 0;
    // Runs a program found on the search path with exactly these arguments.
    virtual void run(const QString& program, const QStringList& arguments) = 0;
    // The icon of the file's type; `available` false for an item that is missing. A desktop
    // entry shows its own icon, and its own name below, only when it is trusted by where it
    // lies: elsewhere they are its author's word.
    virtual QIcon icon(const QString& path, bool available) const = 0;
    // The name to show for the path's last component, readable even when it is not UTF-8.
    virtual QString displayName(const QString& path) const = 0;
    // What kind of file it is, in words ("PDF document", "Folder").
    virtual QString kind(const QString& path) const = 0;
    virtual void beep() = 0;

    static constexpr double revealWait = 2;
};
