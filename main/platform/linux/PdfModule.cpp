/*
 * Finds the PDF module's library on first use and hands out its engine. The constructor only
 * stores the paths; the first engine() call tries them in order, and later calls return the stored
 * pointer, null included, without trying again.
 */
#include "platform/linux/PdfModule.h"

#include "platform/linux/PdfEngine.h"

#include <QCoreApplication>
#include <QLibrary>
#include <cstdio>

PdfModule::PdfModule(QStringList candidates) : candidates_(std::move(candidates)) {}

QStringList PdfModule::standardCandidates() {
    const QString program = QCoreApplication::applicationDirPath();
    // TENVO_PDF_MODULE_DIR: the install's module folder relative to its program folder.
    return {program + u'/' + QLatin1String(fileName),
            program + QStringLiteral("/" TENVO_PDF_MODULE_DIR "/") + QLatin1String(fileName)};
}

const PdfEngine* PdfModule::engine() const {
    // Threads that arrive during the first load wait here until it ends, so engine_ can be read
    // below without a lock.
    std::call_once(loaded_, [this] {
        QStringList failures;
        for (const QString& path : candidates_) {
            // Never unloaded: the engine and the documents it made live on.
            QLibrary library(path);
            if (const auto entry =
                    reinterpret_cast<PdfEngine::Entry>(library.resolve(PdfEngine::entryPoint))) {
                engine_ = entry();
                return;
            }
            // Reported only if no path works: a miss in the first folder followed by a hit in the
            // second prints nothing.
            failures << library.errorString();
        }
        std::fprintf(stderr, "tenvo-dock: PDFs get no preview, the PDF module is missing: %s\n",
                     qPrintable(failures.join(QStringLiteral("; "))));
    });
    return engine_;
}
