/*
 * Chooses between a light and a dark palette and sets it on the application. The constructor
 * applies what is known at once, then subscribes to the portal's change signal and asks for the
 * current value. Either answer updates portal_ and runs apply() again, which decides through
 * dark().
 */
#include "platform/linux/DesktopColorScheme.h"

#include "platform/Trace.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>

namespace {
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString colorScheme = QStringLiteral("color-scheme");
} // namespace

DesktopColorScheme::DesktopColorScheme(QDBusConnection bus, const QString& gtkTheme)
    : started_(QGuiApplication::palette()), gtkTheme_(ColorScheme::fromGtkTheme(gtkTheme)) {
    apply();
    if (!bus.isConnected())
        return;
    // From any sender: naming the service would make Qt wait for its owner.
    bus.connect(QString(), portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                SLOT(settingChanged(QDBusMessage)));
    // Asked after subscribing, so a change made while the answer is on its way is still heard.
    QDBusMessage read = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface,
                                                       QStringLiteral("Read"));
    read << appearance << colorScheme;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &DesktopColorScheme::portalAnswered);
}

DesktopColorScheme::~DesktopColorScheme() = default;

bool DesktopColorScheme::dark() const {
    return ColorScheme::chooseDark(gtkTheme_, portal_, ColorScheme::isDark(started_));
}

void DesktopColorScheme::portalAnswered(QDBusPendingCallWatcher* call) {
    call->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *call;
    // No portal, or one without the setting: the other sources decide.
    if (reply.isError())
        return;
    // Wrapped again so that fromPortal() gets the same shape as from the signal: a QVariant
    // holding a QDBusVariant.
    portal_ = ColorScheme::fromPortal(QVariant::fromValue(reply.value()));
    apply();
}

void DesktopColorScheme::settingChanged(const QDBusMessage& message) {
    const QList<QVariant> args = message.arguments();
    // The signal comes for other settings too; the count check also guards the three indexes.
    if (args.size() != 3 || args[0].toString() != appearance || args[1].toString() != colorScheme)
        return;
    portal_ = ColorScheme::fromPortal(args[2]);
    apply();
}

void DesktopColorScheme::apply() {
    // Built from the palette at start-up, not the current one, so repeated switches do not pile
    // up.
    const QPalette wanted = ColorScheme::palette(dark(), started_);
    Trace::line(dark() ? "palette: dark" : "palette: light");
    if (wanted != QGuiApplication::palette())
        QGuiApplication::setPalette(wanted);
}
