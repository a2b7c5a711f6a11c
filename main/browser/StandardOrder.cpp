/*
 * Compares file names with an ICU collator for the user's language, directly through compare() or
 * through byte keys made once per name. Without a collator both fall back to plain
 * case-insensitive forms.
 */
#include "browser/StandardOrder.h"

#include "browser/UserLocale.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <memory>
#include <unicode/coll.h>

namespace {

std::unique_ptr<icu::Collator> makeCollator() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> c(
        icu::Collator::createInstance(userLocale("LC_COLLATE", "en"), status));
    if (U_FAILURE(status) || !c) {
        // ICU calls do nothing when handed a failed status, so it is cleared before the second
        // try.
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

// Collators are not safe to share between threads; each thread builds its own once.
icu::Collator* threadCollator() {
    // A failed build is kept as null for the thread's life and not tried again.
    thread_local const std::unique_ptr<icu::Collator> collator = makeCollator();
    return collator.get();
}

} // namespace

namespace StandardOrder {

int compare(const QString& a, const QString& b) {
    icu::Collator* collator = threadCollator();
    if (!collator)
        return QString::compare(a, b, Qt::CaseInsensitive);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r =
        collator->compare(reinterpret_cast<const UChar*>(a.utf16()), int32_t(a.size()),
                          reinterpret_cast<const UChar*>(b.utf16()), int32_t(b.size()), status);
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

QByteArray key(const QString& name) {
    icu::Collator* collator = threadCollator();
    if (!collator)
        return name.toCaseFolded().toUtf8();
    const auto* text = reinterpret_cast<const UChar*>(name.utf16());
    QByteArray bytes(64, Qt::Uninitialized);
    for (;;) {
        // getSortKey() returns the length needed, zero byte included, even when the buffer is too
        // short. A key of 90 bytes does not fit the first 64, so the buffer grows to 90 and the
        // second pass succeeds; a failure returns 0 and leaves an empty key.
        const int32_t n =
            collator->getSortKey(text, int32_t(name.size()),
                                 reinterpret_cast<uint8_t*>(bytes.data()), int32_t(bytes.size()));
        if (n <= bytes.size()) {
            // The key ends with a zero byte, which need not be compared.
            bytes.truncate(std::max(0, n - 1));
            return bytes;
        }
        bytes.resize(n);
    }
}

} // namespace StandardOrder
