// A stand-in for the desktop's file manager on the session bus, for tests.
//
//   fake_file_manager STATE.json
//
// Owns org.freedesktop.FileManager1 and serves, on /org/freedesktop/FileManager1, the
// property OpenWindowsWithLocations (a{sas}, in the file's order) and the methods
// ShowFolders, ShowItems and ShowItemProperties (each call is printed on stdout as its
// member name followed by its URIs, separated by spaces). STATE.json:
//
//   {"mode": "normal" | "refuse" | "slow" | "noProperty",
//    "windows": [{"window": "/org/example/window/1", "uris": ["file:///home/a"]}, ...],
//    "x11": false}
//
// refuse: the property is refused with org.freedesktop.DBus.Error.AccessDenied;
// slow: answers after 5 s; noProperty: the property does not exist.
// x11: each window also gets an X11 window on $DISPLAY, named after its object path and
// carrying it in _GTK_WINDOW_OBJECT_PATH as GTK applications do; they are mapped in the
// file's order, so the last is on top (raise one with xdotool to reorder them).
// The method Reload of com.mervane.edgeshelf.FakeFileManager (same object) reads the file
// again and, when the windows changed, emits PropertiesChanged with the new value.
// Prints "ready" once the name is owned; exits 1 when it cannot be.

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <cstdio>
#include <utility>
#include <vector>

#include <X11/Xlib.h>

namespace {

const QString service = QStringLiteral("org.freedesktop.FileManager1");
const QString path = QStringLiteral("/org/freedesktop/FileManager1");
const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString windowsProperty = QStringLiteral("OpenWindowsWithLocations");
const QString control = QStringLiteral("com.mervane.edgeshelf.FakeFileManager");

using Windows = std::vector<std::pair<QString, QStringList>>;

struct State {
    QString mode = QStringLiteral("normal");
    Windows windows;
    bool x11 = false;
};

State readState(const QString& file) {
    QFile f(file);
    State state;
    if (!f.open(QIODevice::ReadOnly))
        return state;
    const QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
    state.mode = root.value(QStringLiteral("mode")).toString(state.mode);
    state.x11 = root.value(QStringLiteral("x11")).toBool();
    for (const QJsonValue& w : root.value(QStringLiteral("windows")).toArray()) {
        const QJsonObject o = w.toObject();
        QStringList uris;
        for (const QJsonValue& uri : o.value(QStringLiteral("uris")).toArray())
            uris.append(uri.toString());
        state.windows.emplace_back(o.value(QStringLiteral("window")).toString(), uris);
    }
    return state;
}

// a{sas} in the given order (a QMap would sort the windows).
QDBusVariant windowsValue(const Windows& windows) {
    QDBusArgument arg;
    arg.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QStringList>());
    for (const auto& [window, uris] : windows) {
        arg.beginMapEntry();
        arg << window << uris;
        arg.endMapEntry();
    }
    arg.endMap();
    return QDBusVariant(QVariant::fromValue(arg));
}

void print(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// The X11 windows of the file manager's windows.
class X11Windows {
public:
    ~X11Windows() {
        if (display_)
            XCloseDisplay(display_);
    }

    void show(const Windows& windows) {
        if (!display_)
            display_ = XOpenDisplay(nullptr);
        if (!display_)
            return;
        for (Window w : shown_)
            XDestroyWindow(display_, w);
        shown_.clear();
        const Atom pathAtom = XInternAtom(display_, "_GTK_WINDOW_OBJECT_PATH", False);
        const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
        int offset = 0;
        for (const auto& [window, uris] : windows) {
            const QByteArray name = window.toUtf8();
            const Window w = XCreateSimpleWindow(display_, DefaultRootWindow(display_),
                                                 100 + offset, 100 + offset, 300, 200, 0, 0, 0);
            offset += 20;
            XStoreName(display_, w, name.constData());
            XChangeProperty(display_, w, pathAtom, utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(name.constData()),
                            int(name.size()));
            XMapRaised(display_, w);
            shown_.push_back(w);
        }
        XSync(display_, False);
    }

private:
    Display* display_ = nullptr;
    std::vector<Window> shown_;
};

class FileManager : public QDBusVirtualObject {
public:
    explicit FileManager(QString file) : file_(std::move(file)), state_(readState(file_)) {
        showWindows();
    }

    QString introspect(const QString&) const override {
        return QStringLiteral(
            "<interface name=\"org.freedesktop.FileManager1\">"
            "<method name=\"ShowFolders\"><arg type=\"as\" direction=\"in\"/>"
            "<arg type=\"s\" direction=\"in\"/></method>"
            "<method name=\"ShowItems\"><arg type=\"as\" direction=\"in\"/>"
            "<arg type=\"s\" direction=\"in\"/></method>"
            "<method name=\"ShowItemProperties\"><arg type=\"as\" direction=\"in\"/>"
            "<arg type=\"s\" direction=\"in\"/></method>"
            "<property name=\"OpenWindowsWithLocations\" type=\"a{sas}\" access=\"read\"/>"
            "</interface>"
            "<interface name=\"com.mervane.edgeshelf.FakeFileManager\">"
            "<method name=\"Reload\"/></interface>");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString member = message.member();
        if (message.interface() == properties && member == QLatin1String("Get"))
            get(message, connection);
        else if (message.interface() == properties && member == QLatin1String("GetAll"))
            connection.send(message.createReply(QVariant::fromValue(allProperties())));
        else if (message.interface() == control && member == QLatin1String("Reload"))
            reload(message, connection);
        else if (member.startsWith(QLatin1String("Show"))) {
            print(member + QLatin1Char(' ') +
                  message.arguments().value(0).toStringList().join(QLatin1Char(' ')));
            connection.send(message.createReply());
        } else
            return false;
        return true;
    }

private:
    QVariantMap allProperties() const {
        if (state_.mode == QLatin1String("noProperty"))
            return {};
        return {{windowsProperty, QVariant::fromValue(windowsValue(state_.windows))}};
    }

    void get(const QDBusMessage& message, const QDBusConnection& connection) {
        const QStringList args = {message.arguments().value(0).toString(),
                                  message.arguments().value(1).toString()};
        if (args != QStringList{service, windowsProperty} ||
            state_.mode == QLatin1String("noProperty")) {
            connection.send(
                message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                         QStringLiteral("No such property")));
        } else if (state_.mode == QLatin1String("refuse")) {
            connection.send(
                message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                                         QStringLiteral("Not allowed")));
        } else {
            const QDBusMessage reply =
                message.createReply(QVariant::fromValue(windowsValue(state_.windows)));
            if (state_.mode == QLatin1String("slow"))
                QTimer::singleShot(5000, [connection, reply] { connection.send(reply); });
            else
                connection.send(reply);
        }
    }

    void reload(const QDBusMessage& message, const QDBusConnection& connection) {
        const Windows before = state_.windows;
        state_ = readState(file_);
        showWindows();
        connection.send(message.createReply());
        if (state_.windows == before)
            return;
        QDBusMessage signal =
            QDBusMessage::createSignal(path, properties, QStringLiteral("PropertiesChanged"));
        signal << service << allProperties() << QStringList{};
        connection.send(signal);
    }

    void showWindows() {
        if (state_.x11)
            x11_.show(state_.windows);
    }

    QString file_;
    State state_;
    X11Windows x11_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fake_file_manager STATE.json\n");
        return 2;
    }
    FileManager manager(QString::fromLocal8Bit(argv[1]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerVirtualObject(path, &manager) || !bus.registerService(service)) {
        std::fprintf(stderr, "fake_file_manager: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    print(QStringLiteral("ready"));
    return app.exec();
}
