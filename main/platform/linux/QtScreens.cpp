/*
 * Keeps a cached screen list and turns bursts of Qt screen signals into one callback. A signal
 * drops the cache at once and the callback follows from the event loop; the list is read again
 * only when somebody asks for it.
 */
#include "platform/linux/QtScreens.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

QtScreens::QtScreens(std::function<void()> changed) : changed_(std::move(changed)) {
    // Without a GUI application no signals are connected, so a list once read is then kept for
    // good.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* s) {
        watch(s);
        changedSoon();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &QtScreens::changedSoon);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &QtScreens::changedSoon);
    for (QScreen* s : QGuiApplication::screens())
        watch(s);
}

const std::vector<QtScreen>& QtScreens::list() const {
    if (!screens_)
        screens_ = ScreenMapping::current();
    return *screens_;
}

std::vector<ScreenInfo> QtScreens::infos() const {
    return ScreenMapping::toScreenInfos(list());
}

double QtScreens::primaryBottom() const {
    return ScreenMapping::primaryBottom(list());
}

void QtScreens::watch(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, &QtScreens::changedSoon);
    connect(screen, &QScreen::availableGeometryChanged, this, &QtScreens::changedSoon);
}

void QtScreens::changedSoon() {
    screens_.reset();
    if (pending_)
        return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        pending_ = false;
        // Dropped a second time, since a reader may have filled the cache between the first signal
        // and now, while Qt was still updating.
        screens_.reset();
        if (changed_)
            changed_();
    });
}
