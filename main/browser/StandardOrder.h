#pragma once

class QString;

// The order people expect file names in: digit runs by their value (file2 before file10),
// case ignored, accents after their base letter, in the user's language.
namespace StandardOrder {
// Negative when `a` comes first, zero when the order calls them equal, positive otherwise.
int compare(const QString& a, const QString& b);
} // namespace StandardOrder
