/*
 * Maps each setting to a key in the shared defaults object and keeps no copy, so a getter sees a
 * change at once. The delays and the size are limited when read, which means an out-of-range
 * stored value stays stored but is not returned. The edge and the position along it have no
 * registered default; their getters supply one.
 */
#include "model/Settings.h"

#include "platform/Defaults.h"
#include "platform/PropertyList.h"

#include <algorithm>
#include <cmath>

namespace {
// Upper bound first, then the lower bound. Not-a-number would pass both comparisons and
// hide or pin the dock for good: it reads as the key's default instead.
double clamp(double v, double lo, double hi, double fallback) {
    // An infinity needs no such case, since it ends at one of the bounds.
    if (std::isnan(v))
        return fallback;
    return std::max(std::min(v, hi), lo);
}
} // namespace

const QStringList Settings::resettable = {
    "autoHide", "showOpenFolders", "revealDelay",  "seamDelay",  "hideDelay",     "size",
    "edge",     "along",           "showPreviews", "showSearch", "globalShortcut"};

// The four numbers here repeat the fallbacks that the getters below pass to clamped(); change both
// together.
void Settings::registerDefaults() {
    d_.registerDefaults({{"autoHide", true},
                         {"showOpenFolders", true},
                         {"revealDelay", 0.15},
                         {"seamDelay", 0.12},
                         {"hideDelay", 0.8},
                         {"size", 1.0},
                         {"showPreviews", true},
                         {"showSearch", true},
                         {"globalShortcut", defaultShortcut}});
}

// Removes the stored values instead of writing defaults over them. With their keys gone, edge()
// gives right and along() gives 0.5.
void Settings::resetToDefaults() {
    for (const QString& key : resettable)
        d_.removeObject(key);
}

bool Settings::autoHide() const {
    // Asked on every pointer movement while the dock is hidden: a literal key costs no
    // allocation and no decoding each time.
    return d_.boolForKey(QStringLiteral("autoHide"));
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
QKeySequence Settings::shortcut() const {
    // A missing value means the default, but a stored empty text means that the user wants no
    // shortcut, so the two must stay apart.
    const QString text = d_.stringForKey("globalShortcut").value_or(defaultShortcut);
    if (text.isEmpty())
        return {};
    const QKeySequence keys = QKeySequence::fromString(text, QKeySequence::PortableText);
    if (keys.isEmpty() || keys[0].key() == Qt::Key_unknown)
        return QKeySequence::fromString(defaultShortcut, QKeySequence::PortableText);
    // A key sequence can hold several combinations in a row; just the first counts, so "Ctrl+K,
    // Ctrl+C" reads as Ctrl+K.
    return QKeySequence(keys[0]);
}

void Settings::setShortcut(const QKeySequence& keys) {
    // The empty check comes before keys[0] is used, and the empty text it stores is what
    // shortcut() reads back as none. Portable text does not depend on the user's language, and
    // shortcut() parses the same format.
    d_.set("globalShortcut",
           keys.isEmpty() ? QString() : QKeySequence(keys[0]).toString(QKeySequence::PortableText));
}

bool Settings::showSearch() const {
    return d_.boolForKey("showSearch");
}
void Settings::setShowSearch(bool on) {
    d_.set("showSearch", on);
}

double Settings::clamped(const char* key, double lo, double hi, double fallback) const {
    return clamp(d_.doubleForKey(key), lo, hi, fallback);
}

double Settings::revealDelay() const {
    return clamped("revealDelay", 0, 2, 0.15);
}
double Settings::seamDelay() const {
    // The lower bound is above zero here, unlike for revealDelay: a stored 0 reads as 0.05.
    return clamped("seamDelay", 0.05, 2, 0.12);
}
double Settings::hideDelay() const {
    return clamped("hideDelay", 0.1, 5, 0.8);
}
double Settings::size() const {
    return clamped("size", 0.7, 1.3, 1.0);
}

DockEdge Settings::edge() const {
    // A missing text and one that names no edge both end at the fallback below.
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
        return clamp(v.toDouble(), 0, 1, 0.5);
    return 0.5;
}

void Settings::setAlong(double value) {
    // Limited on writing as well, so 1.4 is stored as 1 and not-a-number as 0.5.
    d_.set("along", clamp(value, 0, 1, 0.5));
}
