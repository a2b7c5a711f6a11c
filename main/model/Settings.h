#pragma once

#include "model/DockEdge.h"

#include <QKeySequence>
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

    // The combination that brings the dock in from anywhere; empty for none. A stored text
    // that names no key reads as the default.
    QKeySequence shortcut() const;
    void setShortcut(const QKeySequence& keys);
    static inline const QString defaultShortcut = QStringLiteral("Ctrl+Alt+Space");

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
