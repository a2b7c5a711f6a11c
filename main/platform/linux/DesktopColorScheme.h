#pragma once

#include "platform/ColorScheme.h"

#include <QDBusConnection>
#include <QObject>
#include <QPalette>

class QDBusPendingCallWatcher;
class QDBusMessage;

// Keeps the application's palette light or dark as the desktop prefers: GTK_THEME, else the
// desktop portal's color-scheme (read without waiting, and followed when it changes), else
// the palette Qt started with.
class DesktopColorScheme : public QObject {
    Q_OBJECT
public:
    // `gtkTheme`: the value of GTK_THEME.
    DesktopColorScheme(QDBusConnection bus, const QString& gtkTheme);
    ~DesktopColorScheme() override;

    bool dark() const;

private Q_SLOTS:
    // Takes the whole message: a slot typed with QDBusVariant fails to connect at start-up.
    void settingChanged(const QDBusMessage& message);

private:
    void portalAnswered(QDBusPendingCallWatcher* call);
    void apply();

    const QPalette started_;
    const ColorScheme::Preference gtkTheme_;
    ColorScheme::Preference portal_ = ColorScheme::Preference::none;
};
