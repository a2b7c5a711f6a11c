/*
 * Follows the session bus's file manager and builds the queries that list or close its windows.
 * The running state comes without waiting: the bus names the owner, then the owner's process
 * number, and learned() stores both and calls onRunningChanged when they differ. windowListQuery()
 * and closeQuery() instead return functions that block on D-Bus, meant for a background queue, and
 * so carry copies of what they need. Both read one property through askWindows() and
 * windowsFrom(), then write it as text in stacking order or pick the windows on one folder.
 */
#include "platform/linux/DBusFileManager.h"

#include "platform/LocalPath.h"

#include "platform/linux/X11WindowStack.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <algorithm>
#include <iterator>
#include <sys/stat.h>

namespace {

// The bridge's own test, so the platform needs nothing from the layers above it.
bool isDirectory(const QString& path) {
    struct stat st {};
    // Follows symbolic links, so a link to a folder counts as a folder; a path that cannot be
    // examined does not.
    return ::stat(LocalPath::bytes(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// How long a query waits for the file manager.
constexpr int queryTimeoutMs = 3000;

DBusFileManager::Windows windowsFrom(const QDBusMessage& reply) {
    const QVariant value = reply.arguments().value(0).value<QDBusVariant>().variant();
    // Qt hands over a type it has no registered conversion for as a QDBusArgument still to be
    // read. A reply without a value stops here and gives no windows.
    if (value.userType() != qMetaTypeId<QDBusArgument>())
        return {};
    const auto arg = value.value<QDBusArgument>();
    // The reads below fit only a map from a string to a list of strings; another signature is
    // taken as no windows.
    if (arg.currentSignature() != QLatin1String("a{sas}"))
        return {};
    DBusFileManager::Windows windows;
    arg.beginMap();
    while (!arg.atEnd()) {
        QString window;
        QStringList uris;
        arg.beginMapEntry();
        arg >> window >> uris;
        arg.endMapEntry();
        windows.emplace_back(window, uris);
    }
    arg.endMap();
    return windows;
}

FileManagerBridge::WindowList fromError(const QString& name) {
    if (name == QLatin1String("org.freedesktop.DBus.Error.AccessDenied"))
        return {FileManagerBridge::notPermitted, {}};
    // A file manager without the property has no windows we could know of.
    if (name == QLatin1String("org.freedesktop.DBus.Error.UnknownProperty") ||
        name == QLatin1String("org.freedesktop.DBus.Error.UnknownInterface") ||
        name == QLatin1String("org.freedesktop.DBus.Error.InvalidArgs"))
        return {std::nullopt, {}};
    // Other errors, a timeout among them, are reported as a failure rather than as an empty list.
    return {FileManagerBridge::failed, {}};
}

// The window list, waiting at most the query's time; a blocking call, for background queues
// only.
QDBusMessage askWindows(const QDBusConnection& connection) {
    QDBusMessage get =
        QDBusMessage::createMethodCall(DBusFileManager::service, DBusFileManager::objectPath,
                                       propertiesInterface, QStringLiteral("Get"));
    get << DBusFileManager::service << DBusFileManager::windowsProperty;
    // With auto-start on, merely asking for the list could launch a file manager that is not
    // running.
    get.setAutoStartService(false);
    return connection.call(get, QDBus::Block, queryTimeoutMs);
}

} // namespace

DBusFileManager::DBusFileManager(QDBusConnection connection, QObject* parent)
    : QObject(parent), connection_(std::move(connection)),
      stack_(std::make_unique<X11WindowStack>()),
      owners_(std::make_unique<QDBusServiceWatcher>(service, connection_,
                                                    QDBusServiceWatcher::WatchForOwnerChange)) {
    connect(owners_.get(), &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) {
                // Never cleared: from the first announcement on, the answer to GetNameOwner is out
                // of date and is ignored.
                ownerAnnounced_ = true;
                ownerChanged(owner);
            });
    // Asking for the owner never starts the file manager, unlike calling the name itself.
    askBus(QStringLiteral("GetNameOwner"), service, [this](const QDBusMessage& reply) {
        // An announcement that came meanwhile is newer.
        if (!ownerAnnounced_)
            ownerChanged(reply.type() == QDBusMessage::ReplyMessage
                             ? reply.arguments().value(0).toString()
                             : QString());
    });
    // From any sender: naming the service here would make Qt wait for its owner. The
    // sender is checked on arrival instead.
    connection_.connect(QString(), objectPath, propertiesInterface,
                        QStringLiteral("PropertiesChanged"), this,
                        SLOT(propertiesChanged(QString, QVariantMap, QStringList, QDBusMessage)));
}

// Defined here because the header only declares X11WindowStack and QDBusServiceWatcher, and the
// unique_ptr members need the full types to delete them.
DBusFileManager::~DBusFileManager() = default;

void DBusFileManager::askBus(const QString& method, const QString& argument,
                             std::function<void(const QDBusMessage&)> done) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), method);
    call << argument;
    // Owned by this object; it goes once the reply has been handled.
    auto* watcher = new QDBusPendingCallWatcher(connection_.asyncCall(call), this);
    // With this object as the context, `done` cannot run after its destruction, so callbacks may
    // use its members.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [done = std::move(done)](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                done(w->reply());
            });
}

void DBusFileManager::ownerChanged(const QString& owner) {
    // owner_ changes at once, but for a new owner running_ and pid_ follow only with the bus's
    // answer.
    owner_ = owner;
    if (owner.isEmpty()) {
        learned(false, 0);
        return;
    }
    askBus(QStringLiteral("GetConnectionUnixProcessID"), owner,
           [this, owner](const QDBusMessage& reply) {
               // The name changed hands again meanwhile.
               if (owner != owner_)
                   return;
               const bool ok = reply.type() == QDBusMessage::ReplyMessage;
               // Without a process number the file manager still counts as running, with 0 as its
               // process.
               learned(true, ok ? qint64(reply.arguments().value(0).toUInt()) : 0);
           });
}

void DBusFileManager::learned(bool running, qint64 pid) {
    // known_ lets the first answer through even when it equals the initial values: with no owner
    // at start-up, false and 0 match the fields, yet onRunningChanged is called.
    if (known_ && running == running_ && pid == pid_)
        return;
    known_ = true;
    running_ = running;
    pid_ = pid;
    if (onRunningChanged)
        onRunningChanged();
}

bool DBusFileManager::isRunning() const {
    return running_;
}

qint64 DBusFileManager::processId() const {
    return pid_;
}

std::function<FileManagerBridge::WindowList()> DBusFileManager::windowListQuery() const {
    // The stacking order is read now, on the caller's thread. The function captures no `this`, so
    // it can run on another thread and outlive the object.
    return [connection = connection_, stack = stack_->gtkObjectPathsTopFirst()] {
        const QDBusMessage reply = askWindows(connection);
        if (reply.type() != QDBusMessage::ReplyMessage)
            return fromError(reply.errorName());
        return WindowList{std::nullopt, listText(frontToBack(windowsFrom(reply), stack))};
    };
}

bool DBusFileManager::canClose() const {
    return stack_->hasDisplay();
}

std::function<void()> DBusFileManager::closeQuery(const QString& path) const {
    return [connection = connection_, path] {
        const QDBusMessage reply = askWindows(connection);
        if (reply.type() != QDBusMessage::ReplyMessage)
            return;
        const QStringList windows = windowsShowing(windowsFrom(reply), path);
        if (!windows.isEmpty())
            X11WindowStack::closeGtkWindows(windows);
    };
}

QStringList DBusFileManager::windowsShowing(const Windows& windows, const QString& folder) {
    QStringList found;
    for (const auto& [window, uris] : windows) {
        const bool shows = std::any_of(uris.begin(), uris.end(), [&](const QString& uri) {
            std::optional<QString> p = localPath(uri);
            // `folder` has no trailing slash, so /home/a/ is cut to /home/a before comparing. The
            // size check keeps the root as "/".
            while (p && p->size() > 1 && p->endsWith(QLatin1Char('/')))
                p->chop(1);
            return p == folder;
        });
        if (shows)
            found << window;
    }
    return found;
}

std::optional<QString> DBusFileManager::localPath(const QString& uri) {
    const std::optional<QString> path = LocalPath::fromFileUri(uri);
    // A line feed would split the path into two lines of the list.
    if (path && path->contains(QLatin1Char('\n')))
        return std::nullopt;
    return path;
}

DBusFileManager::Windows DBusFileManager::frontToBack(Windows windows,
                                                      const QStringList& stackTopFirst) {
    // Windows A, B, C with the stack C, X, A give C, A, B: X is no known window, and B is not in
    // the stack.
    Windows ordered;
    for (const QString& path : stackTopFirst) {
        const auto it = std::find_if(windows.begin(), windows.end(),
                                     [&](const auto& w) { return w.first == path; });
        if (it != windows.end()) {
            ordered.push_back(std::move(*it));
            windows.erase(it);
        }
    }
    std::move(windows.begin(), windows.end(), std::back_inserter(ordered));
    return ordered;
}

QString DBusFileManager::listText(const Windows& windows) {
    QString text;
    for (const auto& [window, uris] : windows) {
        // A folder tab /home/a followed by a tab that is no local file gives "/home/a/" and then
        // an empty line.
        if (uris.isEmpty())
            text += QLatin1Char('\n');
        for (const QString& uri : uris) {
            const auto path = localPath(uri);
            if (path) {
                text += *path;
                if (isDirectory(*path) && !path->endsWith(QLatin1Char('/')))
                    text += QLatin1Char('/');
            }
            text += QLatin1Char('\n');
        }
    }
    return text;
}

void DBusFileManager::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                        const QStringList& invalidated,
                                        const QDBusMessage& message) {
    // The signal is taken only from the current owner's unique name; the emptiness check keeps a
    // message without a sender from matching when there is no owner. The new value is not read, so
    // a listener has to run windowListQuery() again.
    if (message.service() == owner_ && !owner_.isEmpty() && interface == service &&
        (changed.contains(windowsProperty) || invalidated.contains(windowsProperty)) &&
        onWindowsChanged)
        onWindowsChanged();
}
