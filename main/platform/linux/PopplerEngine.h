#pragma once

#include "platform/linux/PdfEngine.h"

// The PDF module's engine: Poppler's Qt interface. Built only into tenvo-pdf.so.
class PopplerEngine : public PdfEngine {
public:
    std::unique_ptr<Document> open(QIODevice& file) const override;
};
