/*
 * Lets one process own a bus name and turns the Reopen call and two broadcast signals into
 * callbacks, ignoring those not set. claim comes first; a process it refuses can reach the owner
 * through askRunningToReopen.
 */
#include "platform/SessionBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

SessionBus::SessionBus() = default;

bool SessionBus::claim() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus nobody can be asked, so the caller proceeds as if it had the name.
    if (!bus.isConnected())
        return true;
    if (!bus.registerService(serviceName))
        return false;
    // Only after the name is won, so a refused process neither exports the object nor hears the
    // signals.
    bus.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots);
    // The signals come from any sender and any path, as other programs send them.
    const QString iface = QStringLiteral("com.mervane.edgeshelf");
    bus.connect(QString(), QString(), iface, QStringLiteral("show"), this, SLOT(showSignal()));
    bus.connect(QString(), QString(), iface, QStringLiteral("settings"), this,
                SLOT(settingsSignal()));
    return true;
}

void SessionBus::askRunningToReopen() {
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName, objectPath,
                                                       QStringLiteral("com.mervane.edgeshelf.App"),
                                                       QStringLiteral("Reopen"));
    // Blocks for up to 3000 ms; the reply, even an error, is dropped.
    QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
}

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
