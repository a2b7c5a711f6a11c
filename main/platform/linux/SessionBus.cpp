/*
 * Claims the program's name on the session bus and turns incoming bus messages into three
 * callbacks. An instance that gets the name exports its object and listens for the signals; one
 * that does not can send Reopen to the holder through the static function. Messages whose callback
 * is unset are ignored.
 */
#include "platform/linux/SessionBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>

SessionBus::SessionBus() = default;

bool SessionBus::claim() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return true;
    // The name is taken first, so an instance that fails to get it exports nothing and hears no
    // signals.
    if (!bus.registerService(serviceName))
        return false;
    // The scripting interface joins later as an adaptor of this object.
    bus.registerObject(objectPath, this,
                       QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportAdaptors);
    // The signals come from any sender and any path, as other programs send them.
    const QString iface = QStringLiteral("com.mervane.edgeshelf");
    bus.connect(QString(), QString(), iface, QStringLiteral("show"), this, SLOT(showSignal()));
    bus.connect(QString(), QString(), iface, QStringLiteral("settings"), this,
                SLOT(settingsSignal()));
    return true;
}

QString SessionBus::askRunningToReopen() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return QStringLiteral("there is no session bus");
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName, objectPath,
                                                       QStringLiteral("com.mervane.edgeshelf.App"),
                                                       QStringLiteral("Reopen"));
    // This blocks without running the event loop. The limit is in milliseconds and is repeated in
    // the message below, so change both together.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 3000);
    if (reply.type() != QDBusMessage::ErrorMessage)
        return {};
    const QDBusError error(reply);
    // Both types count as the wait running out; other errors, such as a name nobody owns, keep the
    // bus's own text.
    if (error.type() == QDBusError::NoReply || error.type() == QDBusError::Timeout)
        return QStringLiteral("no answer within 3 seconds");
    return error.message();
}

// The slot's name is also the D-Bus method name that askRunningToReopen() calls, so the two must
// stay equal.
void SessionBus::Reopen() {
    if (onReopen)
        onReopen();
}

void SessionBus::showSignal() {
    if (onShow)
        onShow();
}

void SessionBus::settingsSignal() {
    if (onSettings)
        onSettings();
}
