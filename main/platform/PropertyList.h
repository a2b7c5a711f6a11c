#pragma once

#include <QByteArray>
#include <QVariant>
#include <optional>

// Property lists as QVariant values: bool, qlonglong, double, QString, QByteArray,
// QDateTime, QVariantList and QVariantMap. Other variant types are not representable.
namespace PropertyList {
// Reads an XML or binary property list; absent when the bytes are not one.
std::optional<QVariant> parse(const QByteArray& bytes);
// Cheaply, without parsing: nothing nested deeper than `maxDepth` containers (the top one
// counts as 1) and at most `maxObjects` objects. Deep lists take the parser long.
bool withinLimits(const QByteArray& bytes, int maxDepth, int maxObjects);
QByteArray toXml(const QVariant& value);
QByteArray toBinary(const QVariant& value);
// Whole numbers of any width.
bool isInteger(const QVariant& v);
// Whole or real numbers.
bool isNumber(const QVariant& v);
} // namespace PropertyList
