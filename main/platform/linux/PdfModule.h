#pragma once

#include <QStringList>
#include <mutex>

class PdfEngine;

// The PDF module, loaded the first time a PDF is opened, from whichever thread opens it.
// Without it PDFs get no preview and no thumbnail: that is said once on standard error, and
// nothing else changes.
class PdfModule {
public:
    // The module's file name, beside the program in the build tree.
    static constexpr const char* fileName = "tenvo-pdf.so";

    // `candidates` are the module's possible paths, tried in order.
    explicit PdfModule(QStringList candidates);
    // Where the running program looks: beside itself (the build tree), then where the
    // install puts the module relative to the program.
    static QStringList standardCandidates();

    // Null when no candidate can be loaded.
    const PdfEngine* engine() const;

private:
    const QStringList candidates_;
    mutable std::once_flag loaded_;
    mutable const PdfEngine* engine_ = nullptr;
};
