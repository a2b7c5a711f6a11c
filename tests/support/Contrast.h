#pragma once

class QColor;

// The contrast ratio of two colours as accessibility guidelines define it (1 to 21).
double contrast(const QColor& a, const QColor& b);
