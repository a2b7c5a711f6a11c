/*
 * Sorts names with an ICU collator, either by comparing two at a time or by making byte keys for
 * long lists. The constructor opens and tunes the collator once, and the comparing and key methods
 * then use it unchanged. When ICU gives none, collator_ stays null and those methods fall back to
 * plain string rules.
 */
#include "platform/NameOrder.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <unicode/ucol.h>

namespace {
UCollationResult fallback(int c) {
    return c < 0 ? UCOL_LESS : c > 0 ? UCOL_GREATER : UCOL_EQUAL;
}
} // namespace

void NameOrder::Close::operator()(UCollator* c) const {
    ucol_close(c);
}

NameOrder::NameOrder(const std::string& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const std::string name = locale.empty() ? environmentLocale() : locale;
    collator_.reset(ucol_open(name.c_str(), &status));
    // English is tried when the locale cannot be opened; if that fails too, the object works
    // without a collator.
    if (U_FAILURE(status) || !collator_) {
        status = U_ZERO_ERROR;
        collator_.reset(ucol_open("en", &status));
    }
    if (!collator_)
        return;
    // ICU functions do nothing when handed a status that already holds a failure, so it is cleared
    // first.
    status = U_ZERO_ERROR;
    // Secondary strength tells accents apart but not case: "a" and "A" are equal, "a" and "á" are
    // not.
    ucol_setStrength(collator_.get(), UCOL_SECONDARY);
    ucol_setAttribute(collator_.get(), UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
}

NameOrder::~NameOrder() = default;

int NameOrder::compare(const QString& a, const QString& b) const {
    if (!collator_)
        return fallback(QString::compare(a, b, Qt::CaseInsensitive));
    return ucol_strcoll(collator_.get(), reinterpret_cast<const UChar*>(a.utf16()),
                        int32_t(a.size()), reinterpret_cast<const UChar*>(b.utf16()),
                        int32_t(b.size()));
}

int NameOrder::compareUtf8(std::string_view a, std::string_view b) const {
    if (!collator_)
        return fallback(a.compare(b));
    UErrorCode status = U_ZERO_ERROR;
    return ucol_strcollUTF8(collator_.get(), a.data(), int32_t(a.size()), b.data(),
                            int32_t(b.size()), &status);
}

QByteArray NameOrder::key(const QString& name) const {
    if (!collator_)
        return name.toCaseFolded().toUtf8();
    const auto* text = reinterpret_cast<const UChar*>(name.utf16());
    QByteArray bytes(64, Qt::Uninitialized);
    for (;;) {
        const int32_t n =
            ucol_getSortKey(collator_.get(), text, int32_t(name.size()),
                            reinterpret_cast<uint8_t*>(bytes.data()), int32_t(bytes.size()));
        // ICU returns the size it needs, so a key of 100 bytes does not fit the first 64, grows
        // the buffer to 100 and is made again.
        if (n <= bytes.size()) {
            // The key ends with a zero byte, which need not be compared.
            bytes.truncate(std::max(0, n - 1));
            return bytes;
        }
        bytes.resize(n);
    }
}

const NameOrder& NameOrder::forThisThread() {
    // Collators are not safe to share between threads.
    thread_local const NameOrder order;
    return order;
}

std::string NameOrder::environmentLocale() {
    std::string name;
    for (const char* var : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        name = qEnvironmentVariable(var).toStdString();
        if (!name.empty())
            break;
    }
    // "de_DE.UTF-8@euro" names the locale de_DE.
    name = name.substr(0, name.find_first_of(".@"));
    // C.UTF-8 has been cut to C by now, so it gives English too.
    if (name.empty() || name == "C" || name == "POSIX")
        return "en";
    return name;
}
