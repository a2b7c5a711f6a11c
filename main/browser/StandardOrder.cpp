#include "browser/StandardOrder.h"

#include "browser/UserLocale.h"

#include <QString>
#include <memory>
#include <unicode/coll.h>

namespace {

std::unique_ptr<icu::Collator> makeCollator() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> c(
        icu::Collator::createInstance(userLocale("LC_COLLATE", "en"), status));
    if (U_FAILURE(status) || !c) {
        status = U_ZERO_ERROR;
        c.reset(icu::Collator::createInstance(icu::Locale("en"), status));
    }
    if (!c)
        return nullptr;
    // Secondary strength: case does not count, accents do.
    c->setStrength(icu::Collator::SECONDARY);
    c->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    return c;
}

} // namespace

namespace StandardOrder {

int compare(const QString& a, const QString& b) {
    // Collators are not safe to share between threads; each thread builds its own once.
    thread_local const std::unique_ptr<icu::Collator> collator = makeCollator();
    if (!collator)
        return QString::compare(a, b, Qt::CaseInsensitive);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r =
        collator->compare(reinterpret_cast<const UChar*>(a.utf16()), int32_t(a.size()),
                          reinterpret_cast<const UChar*>(b.utf16()), int32_t(b.size()), status);
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

} // namespace StandardOrder
