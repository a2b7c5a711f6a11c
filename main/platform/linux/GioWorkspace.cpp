#include "platform/linux/GioWorkspace.h"

#include "platform/Clock.h"
#include "platform/LocalPath.h"
#include "platform/linux/FileIcons.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QMimeType>
#include <QProcess>
#include <QStandardPaths>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <set>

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

// A desktop entry is an application: its own icon and name, and opening it launches it.
AppInfoRef entryApp(const QString& path) {
    return path.endsWith(QStringLiteral(".desktop")) ? entryFile(path) : nullptr;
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

GioWorkspace::GioWorkspace(Clock& clock) : clock_(clock), calls_(std::make_unique<QObject>()) {}

GioWorkspace::~GioWorkspace() = default;

void GioWorkspace::open(const QString& pathOrUrl) {
    if (const AppInfoRef app = entryApp(pathOrUrl)) {
        // Asynchronous: an application started over the bus is not waited for.
        g_app_info_launch_uris_async(app.get(), nullptr, nullptr, nullptr, nullptr, nullptr);
        return;
    }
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

void GioWorkspace::reveal(const QStringList& paths) {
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
                     folder = parentOf(paths.first())] {
        if (*settled || !alive.lock())
            return;
        *settled = true;
        open(folder);
    };
    const WorkRef wait = clock_.after(revealWait, fallBack);
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), calls_.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, calls_.get(),
                     [watcher, wait, settled, fallBack] {
                         watcher->deleteLater();
                         if (watcher->isError()) {
                             fallBack();
                         } else {
                             *settled = true;
                             wait->cancel();
                         }
                     });
}

std::optional<Workspace::App> GioWorkspace::defaultApp(const QString& path) const {
    const AppInfoRef app(g_app_info_get_default_for_type(contentType(path).constData(), FALSE));
    if (!app)
        return std::nullopt;
    return appOf(app.get());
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
    if (const AppInfoRef app = available ? entryApp(path) : nullptr) {
        const QIcon own = iconOf(app.get());
        if (!own.isNull())
            return own;
    }
    return FileIcons::icon(path, available);
}

QString GioWorkspace::displayName(const QString& path) const {
    if (const AppInfoRef app = entryApp(path))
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
