/*
 * Works out the numbers and texts of the settings window without touching a widget or storing a
 * setting. One slider table, looked up by settings key, is the source for ranges, rounding and
 * value labels, so what is stored and what is shown follow the same row. The status and shortcut
 * texts are built from the state passed in.
 */
#include "app/SettingsValues.h"

#include "browser/UserLocale.h"
#include "platform/Geometry.h"

#include <memory>
#include <unicode/datefmt.h>
#include <unicode/numfmt.h>

namespace {

// Both sides hold UTF-16, so the text is copied without conversion. The length is passed because
// ICU's buffer need not end in a null.
QString fromIcu(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace

const std::vector<SettingsValues::Slider>& SettingsValues::sliders() {
    // Built once and never changed, so the pointers slider() hands out stay valid. The size is
    // stored in steps of 1/20, the delays in steps of 1/100. hideDelay is labelled with fewer
    // decimals than it stores: 1.23 reads 1.2 s.
    static const std::vector<Slider> all = {
        {QStringLiteral("Size:"), QStringLiteral("size"), 0.7, 1.3, 20, true, 0},
        {QStringLiteral("Show after:"), QStringLiteral("revealDelay"), 0, 1, 100, false, 2},
        {QStringLiteral("Between screens:"), QStringLiteral("seamDelay"), 0.05, 1, 100, false, 2},
        {QStringLiteral("Hide after:"), QStringLiteral("hideDelay"), 0.2, 3, 100, false, 1},
    };
    return all;
}

const SettingsValues::Slider* SettingsValues::slider(const QString& key) {
    for (const Slider& s : sliders())
        if (s.key == key)
            return &s;
    return nullptr;
}

// With 20 steps, 0.93 becomes 18.6, then 19, then 0.95. The range is not applied here.
double SettingsValues::rounded(const Slider& slider, double value) {
    return roundHalfAway(value * slider.steps) / slider.steps;
}

QString SettingsValues::valueText(const Slider& slider, double value) {
    if (slider.percent)
        return QString::number(value * 100, 'f', 0) + QLatin1Char('%');
    return QString::number(value, 'f', slider.decimals) + QStringLiteral(" s");
}

QString SettingsValues::indexStatus(const IndexState& state, const icu::Locale& locale) {
    // A build in progress comes first, so a rebuild shows even when an earlier list exists.
    if (state.building)
        return QStringLiteral("Listing your folders\u2026");
    if (!state.builtAt)
        return QStringLiteral("Not listed yet");
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString count, time;
    const std::unique_ptr<icu::NumberFormat> number(
        icu::NumberFormat::createInstance(locale, status));
    // Without a number formatter for the locale, the count is shown as plain digits.
    if (number && U_SUCCESS(status))
        number->format(int32_t(state.count), count);
    else
        count = icu::UnicodeString::fromUTF8(std::to_string(state.count));
    const std::unique_ptr<icu::DateFormat> clock(
        icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale));
    if (clock)
        clock->format(UDate(state.builtAt->toMSecsSinceEpoch()), time);
    return fromIcu(count) + QStringLiteral(" folders and files \u00b7 updated ") + fromIcu(time);
}

QString SettingsValues::indexStatus(const IndexState& state) {
    return indexStatus(state, userLocale("LC_TIME", "en_US"));
}

// A quote inside single quotes is written by closing them, adding an escaped quote and opening
// them again: /opt/it's/dock becomes '/opt/it'\''s/dock'.
QString SettingsValues::toggleCommand(const QString& program) {
    // Desktop shortcut settings split the command line as a shell would.
    const QString quoted =
        program.contains(u' ') || program.contains(u'\'')
            ? u'\'' + QString(program).replace(QStringLiteral("'"), QStringLiteral("'\\''")) + u'\''
            : program;
    return quoted + QStringLiteral(" toggle");
}

QString SettingsValues::shortcutNote(GlobalShortcut::State state, const QString& keys,
                                     const QString& command) {
    using State = GlobalShortcut::State;
    switch (state) {
    case State::held:
        return QStringLiteral("%1 brings in the dock with the keyboard in its search field, "
                              "from any program; press it again to let the dock go.")
            .arg(keys);
    case State::none:
        return QStringLiteral("No shortcut. Your desktop's keyboard settings can run this "
                              "command instead: %1")
            .arg(command);
    // Both texts go into one arg call, which replaces the markers in a single pass, so a percent
    // sign and digit within the keys are not taken for a marker.
    case State::taken:
        return QStringLiteral("%1 is used by another program. Choose another combination, or "
                              "let your desktop's keyboard settings run: %2")
            .arg(keys, command);
    case State::unsupported:
        return QStringLiteral("This session does not let programs take keys (Wayland). Bind "
                              "this command to %1 in your desktop's keyboard settings: %2")
            .arg(keys, command);
    case State::unknownKey:
        return QStringLiteral("%1 cannot be typed on this keyboard. Choose another "
                              "combination.")
            .arg(keys);
    }
    return {};
}
