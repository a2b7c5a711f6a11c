#pragma once

#include "platform/FileManagerBridge.h"

#include <QDBusConnection>
#include <QObject>
#include <memory>
#include <utility>
#include <vector>

class QDBusServiceWatcher;
class X11WindowStack;

// The file manager on the session bus (org.freedesktop.FileManager1). Its open windows come
// from the property OpenWindowsWithLocations. D-Bus has no call to close a window: the window
// manager is asked to close the X11 windows that carry the object paths of the windows on
// the folder, as if their close buttons were pressed. Whether it runs and its process follow the
// name's owner, learned without waiting from the bus's announcements, so that asking costs nothing.
class DBusFileManager : public QObject, public FileManagerBridge {
    Q_OBJECT
public:
    // Window object path → URIs of its tabs, in the property's order.
    using Windows = std::vector<std::pair<QString, QStringList>>;

    static inline const QString service = QStringLiteral("org.freedesktop.FileManager1");
    static inline const QString objectPath = QStringLiteral("/org/freedesktop/FileManager1");
    static inline const QString windowsProperty = QStringLiteral("OpenWindowsWithLocations");

    explicit DBusFileManager(QDBusConnection connection = QDBusConnection::sessionBus(),
                             QObject* parent = nullptr);
    ~DBusFileManager() override;

    bool isRunning() const override;
    qint64 processId() const override;
    std::function<WindowList()> windowListQuery() const override;
    bool canClose() const override;
    std::function<void()> closeQuery(const QString& path) const override;

    // The local path of a file: URI (percent-decoded); absent for any other URI.
    static std::optional<QString> localPath(const QString& uri);
    // Windows found in the stacking order (topmost first) come first, the rest follow in
    // their given order.
    static Windows frontToBack(Windows windows, const QStringList& stackTopFirst);
    // One line per tab: its local path, with a trailing "/" for folders; an empty line for a
    // tab that is no local file and for a window without tabs.
    static QString listText(const Windows& windows);
    // The object paths of the windows with a tab on the folder (given without a trailing
    // "/").
    static QStringList windowsShowing(const Windows& windows, const QString& folder);

private Q_SLOTS:
    void propertiesChanged(const QString& interface, const QVariantMap& changed,
                           const QStringList& invalidated, const QDBusMessage& message);

private:
    // The name's owner (a unique connection name, empty when none) is now `owner`.
    void ownerChanged(const QString& owner);
    void learned(bool running, qint64 pid);
    // Calls the bus daemon without waiting; `done` gets the reply on the main thread.
    void askBus(const QString& method, const QString& argument,
                std::function<void(const QDBusMessage&)> done);

    QDBusConnection connection_;
    std::unique_ptr<X11WindowStack> stack_;
    std::unique_ptr<QDBusServiceWatcher> owners_;
    QString owner_;
    bool ownerAnnounced_ = false;
    bool known_ = false;
    bool running_ = false;
    qint64 pid_ = 0;
};
