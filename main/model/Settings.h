#pragma once

#include "model/DockEdge.h"

#include <QStringList>

class Defaults;

// Typed, clamped accessors over the user defaults. A cheap view: construct one where
// needed.
class Settings {
public:
    explicit Settings(Defaults& d) : d_(d) {}

    // Keys that "Reset to Defaults" removes, in order.
    static const QStringList resettable;

    void registerDefaults();
    void resetToDefaults();

    bool autoHide() const;
    void setAutoHide(bool on);
    bool showOpenFolders() const;
    void setShowOpenFolders(bool on);
    bool showPreviews() const;
    void setShowPreviews(bool on);
    bool showSearch() const;
    void setShowSearch(bool on);

    double revealDelay() const;
    double seamDelay() const;
    double hideDelay() const;
    double size() const;

    DockEdge edge() const;
    void setEdge(DockEdge e);
    double along() const;
    void setAlong(double value);

    Defaults& d() const { return d_; }

private:
    double clamped(const char* key, double lo, double hi, double fallback) const;
    Defaults& d_;
};
