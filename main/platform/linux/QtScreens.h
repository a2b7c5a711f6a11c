#pragma once

#include "platform/Desktop.h"
#include "platform/ScreenMapping.h"

#include <QObject>
#include <functional>
#include <optional>

class QScreen;

// Qt's screens as the desktop backends report them, read once and kept until Qt reports a
// change. One change of the monitors arrives as several signals: `changed` hears of it once,
// after Qt has finished updating its list.
class QtScreens : public QObject {
public:
    explicit QtScreens(std::function<void()> changed);

    const std::vector<QtScreen>& list() const;
    std::vector<ScreenInfo> infos() const;
    double primaryBottom() const;

private:
    void watch(QScreen* screen);
    void changedSoon();

    std::function<void()> changed_;
    mutable std::optional<std::vector<QtScreen>> screens_;
    bool pending_ = false;
};
