#include "platform/linux/GioWorkspace.h"

#include "platform/Clock.h"
#include "platform/LauncherTrust.h"
#include "platform/LocalPath.h"
#include "platform/SerialQueue.h"
#include "platform/linux/FileIcons.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QMimeType>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <set>
#include <sys/stat.h>

namespace {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using AppInfoRef = std::unique_ptr<GAppInfo, GObjectUnref>;

struct GFree {
    void operator()(gpointer p) const { g_free(p); }
};
using GText = std::unique_ptr<char, GFree>;

// A path as a file URI (from its bytes, so any name works); anything else is taken for a URI.
QByteArray uriFor(const QString& pathOrUrl) {
    if (!pathOrUrl.startsWith(QLatin1Char('/')))
        return pathOrUrl.toUtf8();
    const GText uri(g_filename_to_uri(LocalPath::bytes(pathOrUrl).constData(), nullptr, nullptr));
    return uri ? QByteArray(uri.get()) : QByteArray();
}

QByteArray contentType(const QString& path) {
    // GIO's content types are MIME types here; the type is found as for the file's icon.
    return FileIcons::type(path, true).name().toUtf8();
}

QIcon iconOf(GAppInfo* app) {
    GIcon* icon = g_app_info_get_icon(app);
    if (icon && G_IS_THEMED_ICON(icon)) {
        for (const gchar* const* name = g_themed_icon_get_names(G_THEMED_ICON(icon)); *name; ++name)
            if (QIcon::hasThemeIcon(QString::fromUtf8(*name)))
                return QIcon::fromTheme(QString::fromUtf8(*name));
    } else if (icon && G_IS_FILE_ICON(icon)) {
        const GText path(g_file_get_path(g_file_icon_get_file(G_FILE_ICON(icon))));
        // Drawn on the main thread: a FIFO named by an entry would hold it for good.
        if (path && LocalPath::isRegularFile(LocalPath::fromBytes(path.get())))
            return QIcon(LocalPath::fromBytes(path.get()));
    }
    return {};
}

Workspace::App appOf(GAppInfo* app) {
    return {QString::fromUtf8(g_app_info_get_id(app)),
            QString::fromUtf8(g_app_info_get_display_name(app)), iconOf(app)};
}

AppInfoRef entryFile(const QString& path) {
    // GLib reads the entry with a plain open(), which waits for ever on a FIFO.
    if (!LocalPath::isRegularFile(path))
        return nullptr;
    return AppInfoRef(
        G_APP_INFO(g_desktop_app_info_new_from_filename(LocalPath::bytes(path).constData())));
}

// A desktop entry trusted by where it lies, as an application with its own icon and name;
// elsewhere they are only its author's claim.
AppInfoRef trustedEntry(const QString& path) {
    return LauncherTrust::isLauncher(path) && LauncherTrust::trustedByPlace(path) ? entryFile(path)
                                                                                  : nullptr;
}

using GFileRef = std::unique_ptr<GFile, GObjectUnref>;

struct KeyFileFree {
    void operator()(GKeyFile* k) const { g_key_file_free(k); }
};

struct ErrorFree {
    void operator()(GError* e) const { g_error_free(e); }
};
using ErrorRef = std::unique_ptr<GError, ErrorFree>;

// Whether the desktop keeps metadata for the file (with GVfs it does; plain GIO does not).
bool keepsMetadata(GFile* file) {
    GFileAttributeInfoList* spaces = g_file_query_writable_namespaces(file, nullptr, nullptr);
    if (!spaces)
        return false;
    bool found = false;
    for (int i = 0; i < spaces->n_infos; ++i)
        found = found || std::strcmp(spaces->infos[i].name, "metadata") == 0;
    g_file_attribute_info_list_unref(spaces);
    return found;
}

LauncherTrust::Mark markOf(GFile* file) {
    if (!keepsMetadata(file))
        return LauncherTrust::Mark::unavailable;
    std::unique_ptr<GFileInfo, GObjectUnref> info(
        g_file_query_info(file, "metadata::trusted", G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    const char* value =
        info ? g_file_info_get_attribute_string(info.get(), "metadata::trusted") : nullptr;
    return value && std::strcmp(value, "true") == 0 ? LauncherTrust::Mark::trusted
                                                    : LauncherTrust::Mark::unmarked;
}

// Off the main thread: the entry's claims and whether it may start.
Workspace::Launcher readLauncher(const QString& path) {
    Workspace::Launcher out{path, {}, {}, false};
    std::unique_ptr<GKeyFile, KeyFileFree> keys(g_key_file_new());
    if (g_key_file_load_from_file(keys.get(), LocalPath::bytes(path).constData(), G_KEY_FILE_NONE,
                                  nullptr)) {
        const GText name(g_key_file_get_locale_string(
            keys.get(), G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_NAME, nullptr, nullptr));
        const GText exec(g_key_file_get_string(keys.get(), G_KEY_FILE_DESKTOP_GROUP,
                                               G_KEY_FILE_DESKTOP_KEY_EXEC, nullptr));
        out.name = QString::fromUtf8(name.get());
        out.command = QString::fromUtf8(exec.get());
    }
    // The mark is read on the real file, the one that would run.
    LauncherTrust::Facts facts = LauncherTrust::facts(path, LauncherTrust::Mark::unavailable);
    if (!facts.realPath.isEmpty()) {
        const GFileRef file(g_file_new_for_path(LocalPath::bytes(facts.realPath).constData()));
        facts.mark = markOf(file.get());
    }
    out.trusted = LauncherTrust::trusted(facts, LauncherTrust::folders());
    return out;
}

// Off the main thread: executable where it is readable, then the metadata mark where kept.
QString markTrusted(const QString& path) {
    const QString real = LauncherTrust::facts(path, LauncherTrust::Mark::unavailable).realPath;
    const QByteArray bytes = LocalPath::bytes(real);
    struct stat st {};
    const int failure =
        real.isEmpty() ? ENOENT
        : ::stat(bytes.constData(), &st) != 0 ||
                ::chmod(bytes.constData(), (st.st_mode & 07777) | ((st.st_mode & 0444) >> 2)) != 0
            ? errno
            : 0;
    if (failure != 0)
        return QStringLiteral("could not make it executable: %1")
            .arg(QString::fromLocal8Bit(std::strerror(failure)));
    const GFileRef file(g_file_new_for_path(bytes.constData()));
    if (!keepsMetadata(file.get()))
        return {};
    GError* error = nullptr;
    if (!g_file_set_attribute_string(file.get(), "metadata::trusted", "true",
                                     G_FILE_QUERY_INFO_NONE, nullptr, &error)) {
        const ErrorRef owned(error);
        return QStringLiteral("could not mark it trusted: %1")
            .arg(QString::fromUtf8(owned ? owned->message : ""));
    }
    return {};
}

QString parentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash > 0 ? path.left(slash) : QStringLiteral("/");
}

// An application by its desktop-entry id (".desktop" added when missing) or entry file.
AppInfoRef desktopApp(const QString& app) {
    if (app.startsWith(QLatin1Char('/')))
        return entryFile(app);
    const QString id =
        app.endsWith(QLatin1String(".desktop")) ? app : app + QStringLiteral(".desktop");
    return AppInfoRef(G_APP_INFO(g_desktop_app_info_new(id.toUtf8().constData())));
}

} // namespace

GioWorkspace::GioWorkspace(Clock& clock, SerialQueue& queue)
    : clock_(clock), queue_(queue), calls_(std::make_unique<QObject>()) {
    // GIO reads every applications folder on its first list and then keeps the list in memory,
    // following changes: let that first read happen here rather than under an open menu.
    queue_.run([]() -> SerialQueue::Continuation {
        g_list_free_full(g_app_info_get_all(), g_object_unref);
        return {};
    });
}

GioWorkspace::~GioWorkspace() = default;

void GioWorkspace::open(const QString& pathOrUrl) {
    // Asynchronous: an application started over the bus is not waited for.
    const QByteArray uri = uriFor(pathOrUrl);
    if (!uri.isEmpty())
        g_app_info_launch_default_for_uri_async(uri.constData(), nullptr, nullptr, nullptr,
                                                nullptr);
}

void GioWorkspace::openWith(const QString& appId, const QStringList& paths) {
    const AppInfoRef app = desktopApp(appId);
    if (!app)
        return;
    QList<QByteArray> uris;
    for (const QString& p : paths)
        uris << uriFor(p);
    GList* list = nullptr;
    for (auto u = uris.rbegin(); u != uris.rend(); ++u)
        list = g_list_prepend(list, u->data());
    // The launch copies the list; the application's own command line is run without a shell.
    g_app_info_launch_uris_async(app.get(), list, nullptr, nullptr, nullptr, nullptr);
    g_list_free(list);
}

void GioWorkspace::reveal(const QStringList& paths, std::function<void(bool shown)> done) {
    if (paths.isEmpty())
        return;
    QStringList uris;
    for (const QString& p : paths)
        uris << QString::fromUtf8(uriFor(p));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << uris << QString();
    // Whichever comes first, the answer or the wait's end, settles the reveal.
    auto settled = std::make_shared<bool>(false);
    auto fallBack = [this, alive = std::weak_ptr<int>(alive_), settled,
                     folder = parentOf(paths.first()), done] {
        if (*settled || !alive.lock())
            return;
        *settled = true;
        // Without an application for folders the open would fail without a word.
        const bool canOpen = hasApplicationFor(folder);
        if (canOpen)
            open(folder);
        if (done)
            done(canOpen);
    };
    const WorkRef wait = clock_.after(revealWait, fallBack);
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), calls_.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, calls_.get(),
                     [watcher, wait, settled, fallBack, done] {
                         watcher->deleteLater();
                         if (watcher->isError()) {
                             fallBack();
                         } else if (!*settled) {
                             *settled = true;
                             wait->cancel();
                             if (done)
                                 done(true);
                         }
                     });
}

std::optional<Workspace::App> GioWorkspace::defaultApp(const QString& path) const {
    const AppInfoRef app(g_app_info_get_default_for_type(contentType(path).constData(), FALSE));
    if (!app)
        return std::nullopt;
    return appOf(app.get());
}

QString GioWorkspace::fileManagerName() const {
    // GIO keeps the applications' list in memory and follows its changes.
    const AppInfoRef app(g_app_info_get_default_for_type("inode/directory", FALSE));
    return app ? QString::fromUtf8(g_app_info_get_display_name(app.get())) : QString();
}

std::vector<Workspace::App> GioWorkspace::appsFor(const QString& path) const {
    std::vector<App> out;
    std::set<QString> seen;
    if (std::optional<App> first = defaultApp(path)) {
        seen.insert(first->id);
        out.push_back(std::move(*first));
    }
    GList* all = g_app_info_get_all_for_type(contentType(path).constData());
    for (GList* i = all; i; i = i->next) {
        App app = appOf(G_APP_INFO(i->data));
        if (seen.insert(app.id).second)
            out.push_back(std::move(app));
    }
    g_list_free_full(all, g_object_unref);
    return out;
}

bool GioWorkspace::hasApplicationFor(const QString& path) const {
    // As the default launch finds it: the type's default, else any application for it.
    const AppInfoRef app(g_app_info_get_default_for_type(contentType(path).constData(), FALSE));
    return bool(app);
}

std::vector<Workspace::App> GioWorkspace::allApps() const {
    std::vector<App> out;
    GList* all = g_app_info_get_all();
    for (GList* i = all; i; i = i->next)
        if (g_app_info_should_show(G_APP_INFO(i->data)))
            out.push_back(appOf(G_APP_INFO(i->data)));
    g_list_free_full(all, g_object_unref);
    std::sort(out.begin(), out.end(), [](const App& a, const App& b) {
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    return out;
}

void GioWorkspace::setDefaultApp(const QString& appId, const QString& path,
                                 std::function<void(const QString& error)> done) {
    // GIO writes the desktop's mimeapps.list, a file write kept off the main thread.
    queue_.run([appId, type = contentType(path), done = std::move(done),
                alive = std::weak_ptr<int>(alive_)]() -> SerialQueue::Continuation {
        QString error;
        if (const AppInfoRef app = desktopApp(appId)) {
            GError* failure = nullptr;
            if (!g_app_info_set_as_default_for_type(app.get(), type.constData(), &failure)) {
                const ErrorRef owned(failure);
                error = QString::fromUtf8(owned ? owned->message : "");
            }
        } else {
            error = QStringLiteral("the application is no longer installed");
        }
        return [error, done, alive] {
            if (alive.lock() && done)
                done(error);
        };
    });
}

std::optional<Workspace::App> GioWorkspace::app(const QString& id) const {
    const AppInfoRef found = desktopApp(id);
    return found ? std::optional<App>(appOf(found.get())) : std::nullopt;
}

std::optional<Workspace::App> GioWorkspace::schemeHandler(const QString& scheme) const {
    const AppInfoRef found(g_app_info_get_default_for_uri_scheme(scheme.toUtf8().constData()));
    return found ? std::optional<App>(appOf(found.get())) : std::nullopt;
}

void GioWorkspace::launch(const QString& app) {
    if (const AppInfoRef found = desktopApp(app))
        g_app_info_launch_uris_async(found.get(), nullptr, nullptr, nullptr, nullptr, nullptr);
}

void GioWorkspace::inspectLauncher(const QString& path,
                                   std::function<void(const Launcher&)> answer) {
    queue_.run([path, answer = std::move(answer),
                alive = std::weak_ptr<int>(alive_)]() -> SerialQueue::Continuation {
        return [launcher = readLauncher(path), answer, alive] {
            if (alive.lock())
                answer(launcher);
        };
    });
}

void GioWorkspace::trustLauncher(const QString& path,
                                 std::function<void(const QString& error)> done) {
    queue_.run([path, done = std::move(done),
                alive = std::weak_ptr<int>(alive_)]() -> SerialQueue::Continuation {
        return [error = markTrusted(path), done, alive] {
            if (alive.lock())
                done(error);
        };
    });
}

bool GioWorkspace::hasProgram(const QString& name) const {
    return !QStandardPaths::findExecutable(name).isEmpty();
}

void GioWorkspace::run(const QString& program, const QStringList& arguments) {
    // The arguments go to the program as they are: no shell reads them.
    const QString found = QStandardPaths::findExecutable(program);
    if (!found.isEmpty())
        QProcess::startDetached(found, arguments);
}

QIcon GioWorkspace::icon(const QString& path, bool available) const {
    if (const AppInfoRef app = available ? trustedEntry(path) : nullptr) {
        const QIcon own = iconOf(app.get());
        if (!own.isNull())
            return own;
    }
    return FileIcons::icon(path, available);
}

QString GioWorkspace::displayName(const QString& path) const {
    if (const AppInfoRef app = trustedEntry(path))
        return QString::fromUtf8(g_app_info_get_display_name(app.get()));
    const GText name(g_filename_display_basename(LocalPath::bytes(path).constData()));
    return QString::fromUtf8(name.get());
}

QString GioWorkspace::kind(const QString& path) const {
    return FileIcons::type(path, true).comment();
}

void GioWorkspace::beep() {
    // The beep needs a GUI application; a core application stays silent.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}
