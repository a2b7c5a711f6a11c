#pragma once

#include <QByteArray>
#include <QSizeF>
#include <vector>

// A small valid PDF with one page of each size (in points), each page's left half black.
QByteArray tinyPdf(const std::vector<QSizeF>& pages);
