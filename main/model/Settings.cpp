#include "model/Settings.h"

#include "platform/Defaults.h"
#include "platform/PropertyList.h"

#include <algorithm>
#include <cmath>

namespace {
// Upper bound first, then the lower bound; not-a-number becomes 0 (the comparison with
// the upper bound keeps NaN, the max with 0 drops it).
double clampUnit(double v) {
    v = std::min(v, 1.0);
    return v >= 0 ? v : 0;
}
} // namespace

const QStringList Settings::resettable = {
    "autoHide", "showOpenFolders", "revealDelay",  "seamDelay", "hideDelay", "size",
    "edge",     "along",           "showPreviews", "showSearch"};

void Settings::registerDefaults() {
    d_.registerDefaults({{"autoHide", true},
                         {"showOpenFolders", true},
                         {"revealDelay", 0.15},
                         {"seamDelay", 0.12},
                         {"hideDelay", 0.8},
                         {"size", 1.0},
                         {"showPreviews", true},
                         {"showSearch", true}});
}

void Settings::resetToDefaults() {
    for (const QString& key : resettable)
        d_.removeObject(key);
}

bool Settings::autoHide() const {
    return d_.boolForKey("autoHide");
}
void Settings::setAutoHide(bool on) {
    d_.set("autoHide", on);
}
bool Settings::showOpenFolders() const {
    return d_.boolForKey("showOpenFolders");
}
void Settings::setShowOpenFolders(bool on) {
    d_.set("showOpenFolders", on);
}
bool Settings::showPreviews() const {
    return d_.boolForKey("showPreviews");
}
void Settings::setShowPreviews(bool on) {
    d_.set("showPreviews", on);
}
bool Settings::showSearch() const {
    return d_.boolForKey("showSearch");
}
void Settings::setShowSearch(bool on) {
    d_.set("showSearch", on);
}

double Settings::clamped(const char* key, double lo, double hi) const {
    return std::max(std::min(d_.doubleForKey(key), hi), lo);
}

double Settings::revealDelay() const {
    return clamped("revealDelay", 0, 2);
}
double Settings::seamDelay() const {
    return clamped("seamDelay", 0.05, 2);
}
double Settings::hideDelay() const {
    return clamped("hideDelay", 0.1, 5);
}
double Settings::size() const {
    return clamped("size", 0.7, 1.3);
}

DockEdge Settings::edge() const {
    if (auto raw = d_.stringForKey("edge"))
        if (auto e = DockEdges::fromRawValue(*raw))
            return *e;
    return DockEdge::right;
}

void Settings::setEdge(DockEdge e) {
    d_.set("edge", DockEdges::rawValue(e));
}

double Settings::along() const {
    const QVariant v = d_.object("along");
    // A boolean is a number to the platform's defaults too.
    if (PropertyList::isNumber(v) || v.typeId() == QMetaType::Bool)
        return clampUnit(v.toDouble());
    return 0.5;
}

void Settings::setAlong(double value) {
    d_.set("along", clampUnit(value));
}
