/*
 * Names are folded for searching, where case, accents and width vanish, and ordered for listing,
 * where digit runs count by value and accents still matter. Folding has one path for QString and
 * one for UTF-8 bytes; both must give the same result, or a query would miss names that it should
 * match.
 */
#include "search/NameFolding.h"
#include "platform/NameOrder.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Starts from an empty string, so that the result holds this text's folding and nothing else.
std::string foldUtf8(const std::string& text) {
    std::string out;
    NameFolding::foldUtf8(text, out);
    return out;
}

TEST(NameFoldingTest, CaseAccentsAndWidthFoldAway) {
    struct Case {
        QString text, folded;
    } cases[] = {
        {"Résumé", "resume"},
        {"RESUME", "resume"},
        {"resume", "resume"},
        {QString::fromUtf8("Re\u0301sume\u0301"), "resume"},                   // decomposed accents
        {QString::fromUtf8("\uFF32\uFF45\uFF50\uFF4F\uFF52\uFF54"), "report"}, // full-width
        {QString::fromUtf8("\uFF11\uFF12"), "12"},
        {"Straße", "strasse"},
        {"Ångström Über", "angstrom uber"},
        {QString::fromUtf8("\u30AC"), QString::fromUtf8("\u30AB")},       // kana voicing mark
        {QString::fromUtf8("\uFF76\uFF9E"), QString::fromUtf8("\u30AB")}, // half-width kana
        {"Annual-Report_2023 (1).pdf", "annual-report_2023 (1).pdf"},
        {QString::fromUtf8("\uFB01le"), "file"}, // a ligature folds as its letters
        {QString::fromUtf8("x\u00B2"), QString::fromUtf8("x\u00B2")}, // not a width form
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameFolding::fold(c.text), c.folded) << c.text.toStdString();
        // The byte path used for names agrees with the one used for queries.
        EXPECT_EQ(foldUtf8(c.text.toStdString()), c.folded.toStdString()) << c.text.toStdString();
    }
}

TEST(NameFoldingTest, LatinLettersFoldTheSameAloneAndWithinNames) {
    // Names fold these letters one by one from a table; in context the result must be what
    // folding the whole name gives.
    for (char16_t c = 0x80; c < 0x370; ++c) {
        // The letter is tried between ASCII letters, doubled, and between an "e" and a combining
        // acute accent. The range includes the combining marks from U+0300 on, so it also covers
        // marks that join the letter before them.
        for (const QString& name : {QString("Ab") + QChar(c) + "cD", QString(QChar(c)) + QChar(c),
                                    QString("e") + QChar(c) + QChar(0x301)}) {
            ASSERT_EQ(foldUtf8(name.toStdString()), NameFolding::fold(name).toStdString())
                << std::hex << int(c);
        }
    }
}

TEST(NameFoldingTest, InvalidUtf8FoldsAsReplacementCharacters) {
    // One replacement character stands for each bad byte, and the letters before them still fold.
    EXPECT_EQ(foldUtf8("AB\xff\xfe"), "ab\uFFFD\uFFFD");
}

TEST(NameOrderTest, DigitRunsByValueCaseIgnored) {
    const NameOrder order("en");
    QStringList names = {"file10", "File2", "file1", "Zebra", "apple", "Éclair", "eclair2"};
    std::stable_sort(names.begin(), names.end(),
                     [&](const QString& a, const QString& b) { return order.compare(a, b) < 0; });
    // 1, 2 and 10 sort by value, so "file10" comes last of its group. "Éclair" precedes "eclair2"
    // because the extra digit outweighs the accent.
    EXPECT_EQ(names,
              QStringList({"apple", "Éclair", "eclair2", "file1", "File2", "file10", "Zebra"}));
    EXPECT_LT(order.compareUtf8("file2", "file10"), 0);
    EXPECT_EQ(order.compareUtf8("Report", "report"), 0);
    // The accent decides once the letters are equal, whereas a difference in case alone compares
    // as equal.
    EXPECT_GT(order.compareUtf8("résumé", "resume"), 0);
}

TEST(NameOrderTest, EnvironmentLocale) {
    struct Case {
        const char* lang;
        // The encoding and the modifier are cut off, so "sv_SE.UTF-8@euro" gives "sv_SE"; C, POSIX
        // and an empty value fall back to "en".
        std::string locale;
    } cases[] = {{"C", "en"},
                 {"POSIX", "en"},
                 {"", "en"},
                 {"de_DE.UTF-8", "de_DE"},
                 {"sv_SE.UTF-8@euro", "sv_SE"},
                 {"C.UTF-8", "en"}};
    const QByteArray all = qgetenv("LC_ALL"), collate = qgetenv("LC_COLLATE"),
                     lang = qgetenv("LANG");
    // LC_ALL and LC_COLLATE take precedence over LANG, so both must be out of the way for the
    // cases to have an effect.
    qunsetenv("LC_ALL");
    qunsetenv("LC_COLLATE");
    for (const Case& c : cases) {
        qputenv("LANG", c.lang);
        EXPECT_EQ(NameOrder::environmentLocale(), c.locale) << c.lang;
    }
    qputenv("LC_ALL", all);
    qputenv("LC_COLLATE", collate);
    qputenv("LANG", lang);
}

} // namespace
