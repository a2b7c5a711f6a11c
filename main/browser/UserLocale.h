#pragma once

#include <unicode/locid.h>

// The user's locale for one category, as the C library would pick it from the environment
// (LC_ALL, then the category's variable, then LANG); `fallback` stands in for the C and POSIX
// locales, which name no language.
icu::Locale userLocale(const char* category, const char* fallback);
