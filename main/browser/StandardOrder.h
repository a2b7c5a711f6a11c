#pragma once

class QByteArray;
class QString;

// The order people expect file names in: digit runs by their value (file2 before file10),
// case ignored, accents after their base letter, in the user's language.
namespace StandardOrder {
// Negative when `a` comes first, zero when the order calls them equal, positive otherwise.
int compare(const QString& a, const QString& b);
// A key whose byte order is that order: for sorting many names, each key made once.
QByteArray key(const QString& name);
} // namespace StandardOrder
