#include "search/NameFolding.h"

#include <QString>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

namespace {

using U16 = std::u16string;

// Full-width and half-width forms, and the ideographic space, have ordinary equivalents.
bool isWidthForm(char16_t c) {
    return c == 0x3000 || (c >= 0xFF00 && c <= 0xFFEF);
}

U16 normalize(const UNormalizer2* n, const char16_t* text, int32_t length) {
    UErrorCode status = U_ZERO_ERROR;
    U16 out(std::size_t(length) * 2 + 4, u'\0');
    int32_t size = unorm2_normalize(n, text, length, out.data(), int32_t(out.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        out.resize(std::size_t(size));
        size = unorm2_normalize(n, text, length, out.data(), int32_t(out.size()), &status);
    }
    if (U_FAILURE(status))
        return U16(text, std::size_t(length));
    out.resize(std::size_t(size));
    return out;
}

// Only the width forms go through compatibility normalization: applied to the whole name it
// would also turn ligatures, superscripts and fractions into other letters.
U16 foldWidth(const U16& text) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfkc = unorm2_getNFKCInstance(&status);
    if (U_FAILURE(status))
        return text;
    U16 out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = i;
        while (end < text.size() && isWidthForm(text[end]))
            ++end;
        if (end > i) {
            out += normalize(nfkc, text.data() + i, int32_t(end - i));
            i = end;
        } else {
            out += text[i++];
        }
    }
    return out;
}

U16 foldCase(const U16& text) {
    UErrorCode status = U_ZERO_ERROR;
    U16 out(text.size() * 3 + 4, u'\0');
    const int32_t size = u_strFoldCase(out.data(), int32_t(out.size()), text.data(),
                                       int32_t(text.size()), U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status))
        return text;
    out.resize(std::size_t(size));
    return out;
}

// Decomposes, drops the combining marks (accents, the kana voicing marks) and composes
// again, so that what remains compares as the same code points in names and queries.
U16 stripMarks(const U16& text) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    if (U_FAILURE(status))
        return text;
    const U16 decomposed = normalize(nfd, text.data(), int32_t(text.size()));
    U16 bare;
    bare.reserve(decomposed.size());
    for (std::size_t i = 0; i < decomposed.size();) {
        UChar32 c;
        U16_NEXT(decomposed.data(), i, decomposed.size(), c);
        if (u_charType(c) == U_NON_SPACING_MARK)
            continue;
        if (U_IS_BMP(c)) {
            bare += char16_t(c);
        } else {
            bare += U16_LEAD(c);
            bare += U16_TRAIL(c);
        }
    }
    return normalize(nfc, bare.data(), int32_t(bare.size()));
}

U16 foldUtf16(const U16& text) {
    return stripMarks(foldCase(foldWidth(text)));
}

// Letters of the Latin blocks and the combining accents (U+0080 to U+036F) fold the same
// on their own as within a name: folding is context-free there and none of their results
// combines with what follows.
struct LatinTable {
    static constexpr char32_t start = 0x80;
    static constexpr char32_t end = 0x370;
    std::string folded[end - start];
    LatinTable() {
        for (char32_t c = start; c < end; ++c)
            folded[c - start] = NameFolding::fold(QString(QChar(char16_t(c)))).toStdString();
    }
};

const LatinTable& latinTable() {
    // Constant once made; made on first use by whichever thread folds first.
    static const LatinTable table;
    return table;
}

// The code point of a well-formed two-byte UTF-8 sequence, else 0.
char32_t twoByteCode(unsigned char lead, char next) {
    const auto trail = static_cast<unsigned char>(next);
    if (lead < 0xC2 || lead > 0xDF || (trail & 0xC0) != 0x80)
        return 0;
    return char32_t(lead & 0x1F) << 6 | char32_t(trail & 0x3F);
}

} // namespace

void NameFolding::foldUtf8(std::string_view text, std::string& out) {
    // Plain ASCII, most names, only needs lower case; Latin letters with accents fold letter
    // by letter from a table worked out once.
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t ascii = i;
        while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80)
            ++ascii;
        if (ascii > i) {
            const std::size_t at = out.size();
            out.resize(at + (ascii - i));
            for (std::size_t j = i; j < ascii; ++j) {
                const char c = text[j];
                out[at + j - i] = (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
            }
            i = ascii;
            continue;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        const char32_t code = i + 1 < text.size() ? twoByteCode(c, text[i + 1]) : 0;
        if (code == 0 || code >= LatinTable::end)
            break;
        out += latinTable().folded[code - LatinTable::start];
        i += 2;
    }
    if (i < text.size())
        out += fold(QString::fromUtf8(text.data() + i, qsizetype(text.size() - i))).toStdString();
}

QString NameFolding::fold(const QString& text) {
    const U16 folded =
        foldUtf16(U16(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
    return QString(reinterpret_cast<const QChar*>(folded.data()), qsizetype(folded.size()));
}
