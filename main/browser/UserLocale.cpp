/*
 * Picks a locale from the environment, with the fallback when the variables name no language.
 */
#include "browser/UserLocale.h"

#include <QByteArray>
#include <cstdlib>

icu::Locale userLocale(const char* category, const char* fallback) {
    QByteArray tag;
    for (const char* var : {"LC_ALL", category, "LANG"}) {
        const char* value = std::getenv(var);
        // A variable set but empty counts as unset, so the next one is asked.
        if (value && *value) {
            tag = value;
            break;
        }
    }
    // "de_DE.UTF-8@euro" → "de_DE".
    tag = tag.left(tag.indexOf('.')).left(tag.indexOf('@'));
    if (tag.isEmpty() || tag == "C" || tag == "POSIX")
        tag = fallback;
    return icu::Locale(tag.constData());
}
