#pragma once

class QVariant;

// Property-list values alike, as a round trip must give them back: a NaN is like a NaN, and
// dates are compared by the instant they name.
bool sameValue(const QVariant& a, const QVariant& b);
