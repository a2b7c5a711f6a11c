#include "platform/NameOrder.h"

#include <QString>
#include <QtGlobal>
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
    if (U_FAILURE(status) || !collator_) {
        status = U_ZERO_ERROR;
        collator_.reset(ucol_open("en", &status));
    }
    if (!collator_)
        return;
    status = U_ZERO_ERROR;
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

std::string NameOrder::environmentLocale() {
    std::string name;
    for (const char* var : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        name = qEnvironmentVariable(var).toStdString();
        if (!name.empty())
            break;
    }
    // "de_DE.UTF-8@euro" names the locale de_DE.
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX")
        return "en";
    return name;
}
