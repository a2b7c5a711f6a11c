#pragma once

#include "platform/GlobalShortcut.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <unicode/locid.h>
#include <vector>

// What the settings window shows and stores, without its widgets: the sliders with their
// ranges, the values they store, their labels and the search index's status line.
class SettingsValues {
public:
    struct Slider {
        QString label;
        QString key;
        double minimum;
        double maximum;
        // Stored values are whole multiples of 1 / steps.
        double steps;
        // The value label: a percentage, or seconds with this many decimals.
        bool percent;
        int decimals;
    };

    // In the window's order: size, reveal delay, seam delay, hide delay.
    static const std::vector<Slider>& sliders();
    static const Slider* slider(const QString& key);
    // The slider's value as stored: rounded to its step, halves away from zero.
    static double rounded(const Slider& slider, double value);
    // The value label for a stored value.
    static QString valueText(const Slider& slider, double value);

    struct IndexState {
        bool building = false;
        std::optional<QDateTime> builtAt;
        int count = 0;
    };
    // "Listing your folders…", "Not listed yet", or the count and the time of the last build
    // in the given locale.
    static QString indexStatus(const IndexState& state, const icu::Locale& locale);
    // The same in the user's locale.
    static QString indexStatus(const IndexState& state);

    // The line under the shortcut's recorder: what the combination (as the user reads it)
    // does, or why it does not, and then the command a desktop's own shortcut settings can
    // run instead.
    static QString shortcutNote(GlobalShortcut::State state, const QString& keys,
                                const QString& command);
    // The sub-command that the global shortcut stands for, for a program started as
    // `program`.
    static QString toggleCommand(const QString& program);
};
