/*
 * Compares two variants strictly, going down into lists and maps so that the special rules for
 * numbers and dates hold at every depth.
 */
#include "SameValue.h"

#include <QDateTime>
#include <QVariant>
#include <cmath>

bool sameValue(const QVariant& a, const QVariant& b) {
    // Types must match first: an integer 1 and a double 1.0 are different.
    if (a.typeId() != b.typeId())
        return false;
    switch (a.typeId()) {
    case QMetaType::Double: {
        const double x = a.toDouble(), y = b.toDouble();
        // Zero and negative zero compare equal with ==, so the sign bit tells them apart.
        return x == y ? std::signbit(x) == std::signbit(y) : std::isnan(x) && std::isnan(y);
    }
    case QMetaType::QDateTime:
        return a.toDateTime().toMSecsSinceEpoch() == b.toDateTime().toMSecsSinceEpoch();
    case QMetaType::QVariantList: {
        const QVariantList x = a.toList(), y = b.toList();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i)
            if (!sameValue(x[i], y[i]))
                return false;
        return true;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap x = a.toMap(), y = b.toMap();
        // Map keys come out sorted, so equal key lists mean that every lookup in `y` below finds
        // an entry.
        if (x.keys() != y.keys())
            return false;
        for (auto it = x.begin(); it != x.end(); ++it)
            if (!sameValue(it.value(), y.value(it.key())))
                return false;
        return true;
    }
    default:
        return a == b;
    }
}
