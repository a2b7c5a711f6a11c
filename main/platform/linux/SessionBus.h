#pragma once

#include <QDBusContext>
#include <QObject>
#include <functional>

// The program's presence on the session bus: the single-instance name, the request of a
// second launch to reopen the first, and the cross-process `show` and `settings` signals. Its
// object also carries the scripting interface (DockService, an adaptor of it).
// Qt gives the context of a call to an adaptor's method to the object it belongs to: the
// interfaces joining this object read theirs here.
class SessionBus : public QObject, public QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.mervane.edgeshelf.App")
public:
    static inline const QString serviceName = QStringLiteral("com.mervane.edgeshelf");
    static inline const QString objectPath = QStringLiteral("/com/mervane/edgeshelf");

    SessionBus();
    // Takes the name. False when another instance holds it; then the caller asks that
    // instance to reopen and exits. True also when there is no session bus at all.
    bool claim();
    // Asks the instance that holds the name to reopen, waiting up to three seconds for its
    // answer. Empty when it answered, otherwise why not.
    static QString askRunningToReopen();

    std::function<void()> onReopen;
    std::function<void()> onShow;
    std::function<void()> onSettings;

public Q_SLOTS:
    Q_SCRIPTABLE void Reopen();

private Q_SLOTS:
    void showSignal();
    void settingsSignal();
};
