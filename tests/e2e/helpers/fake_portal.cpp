// A stand-in for the desktop portal's settings on the session bus, for tests.
//
//   fake_portal SCHEME
//
// Owns org.freedesktop.portal.Desktop and serves, on /org/freedesktop/portal/desktop, the
// org.freedesktop.portal.Settings methods Read (the value in a variant in a variant, as the
// portal answers) and ReadOne for org.freedesktop.appearance color-scheme, starting at
// SCHEME (0 no preference, 1 dark, 2 light); other settings are refused as the portal
// refuses unknown ones. The method SetColorScheme(u) of com.mervane.edgeshelf.FakePortal
// (same object) changes it and emits SettingChanged. Prints "ready" once the name is owned;
// exits 1 when it cannot be.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <cstdio>

namespace {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settings = QStringLiteral("org.freedesktop.portal.Settings");
const QString control = QStringLiteral("com.mervane.edgeshelf.FakePortal");
const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString colorScheme = QStringLiteral("color-scheme");

class Portal : public QDBusVirtualObject {
public:
    explicit Portal(uint scheme) : scheme_(scheme) {}

    QString introspect(const QString&) const override {
        return QStringLiteral(
            "<interface name=\"org.freedesktop.portal.Settings\">"
            "<method name=\"Read\"><arg type=\"s\" direction=\"in\"/>"
            "<arg type=\"s\" direction=\"in\"/><arg type=\"v\" direction=\"out\"/></method>"
            "<method name=\"ReadOne\"><arg type=\"s\" direction=\"in\"/>"
            "<arg type=\"s\" direction=\"in\"/><arg type=\"v\" direction=\"out\"/></method>"
            "<signal name=\"SettingChanged\"><arg type=\"s\"/><arg type=\"s\"/>"
            "<arg type=\"v\"/></signal></interface>"
            "<interface name=\"com.mervane.edgeshelf.FakePortal\">"
            "<method name=\"SetColorScheme\"><arg type=\"u\" direction=\"in\"/></method>"
            "</interface>");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString member = message.member();
        if (message.interface() == control && member == QLatin1String("SetColorScheme")) {
            scheme_ = message.arguments().value(0).toUInt();
            connection.send(message.createReply());
            QDBusMessage changed =
                QDBusMessage::createSignal(path, settings, QStringLiteral("SettingChanged"));
            changed << appearance << colorScheme << QVariant::fromValue(QDBusVariant(scheme_));
            connection.send(changed);
            return true;
        }
        if (message.interface() != settings ||
            (member != QLatin1String("Read") && member != QLatin1String("ReadOne")))
            return false;
        const QList<QVariant> args = message.arguments();
        if (args.value(0).toString() != appearance || args.value(1).toString() != colorScheme) {
            connection.send(
                message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                         QStringLiteral("Requested setting not found")));
            return true;
        }
        const QVariant value = QVariant::fromValue(QDBusVariant(scheme_));
        connection.send(message.createReply(
            member == QLatin1String("Read") ? QVariant::fromValue(QDBusVariant(value)) : value));
        return true;
    }

private:
    uint scheme_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fake_portal SCHEME\n");
        return 2;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    Portal portal(QString::fromLocal8Bit(argv[1]).toUInt());
    if (!bus.registerVirtualObject(path, &portal) || !bus.registerService(service)) {
        std::fprintf(stderr, "fake_portal: cannot own %s\n", qPrintable(service));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
