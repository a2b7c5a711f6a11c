#include "platform/PropertyList.h"
#include "SameValue.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTimeZone>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

QDateTime utc(int year, int month, int day, int ms = 0) {
    return QDateTime(QDate(year, month, day), QTime(1, 2, 3), QTimeZone::utc()).addMSecs(ms);
}

// Each value comes back alike from XML and from binary.
void expectRoundTrips(const QVariant& v, const char* what) {
    for (const QByteArray& written : {PropertyList::toXml(v), PropertyList::toBinary(v)}) {
        const std::optional<QVariant> again = PropertyList::parse(written);
        ASSERT_TRUE(again) << what << "\n" << written.toStdString();
        EXPECT_TRUE(sameValue(*again, v)) << what << "\n" << written.toStdString();
    }
}

// What Python's reader (expat underneath) says of the XML; nothing when it takes it, as tools
// and hand edits need.
std::string pythonComplaint(const QByteArray& xml) {
    QProcess p;
    p.start("python3", {"-c", "import plistlib, sys; plistlib.loads(sys.stdin.buffer.read())"});
    p.write(xml);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000))
        return "python3 did not finish";
    return p.exitCode() == 0 ? std::string() : p.readAllStandardError().toStdString();
}

TEST(PropertyListTest, ValuesComeBackExactly) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        QVariant value;
        const char* what;
    } cases[] = {
        {0.1, "a double written with all its digits"},
        {1.05, "another"},
        {5e-324, "the smallest double"},
        {std::numeric_limits<double>::max(), "the largest"},
        {-0.0, "negative zero"},
        {nan, "NaN"},
        {-std::numeric_limits<double>::infinity(), "infinity"},
        {qlonglong(-5), "a negative integer"},
        {qulonglong(1) << 63, "an integer beyond the signed range"},
        {utc(2024, 5, 1, 250), "a date with a fraction of a second"},
        {utc(1932, 12, 13), "a date before 1933, outside 32-bit seconds"},
        {utc(2300, 1, 1), "after 2069"},
        {utc(1, 1, 1), "the first year"},
        {utc(1900, 1, 1, -1), "a fraction before a whole second"},
        {QVariantList{qlonglong(1), QVariantList{}, QVariantMap{}, nan, "x"}, "empty containers"},
        {QByteArray("\0\1\2", 3), "data"},
    };
    for (const auto& c : cases)
        expectRoundTrips(QVariantMap{{"k", c.value}}, c.what);
}

// Inputs found by fuzzing the defaults file: read, written as XML and read again, a date,
// a double and (in XML) an array came back different.
TEST(PropertyListTest, FoundInputsComeBackAsRead) {
    for (const char* name : {"plist-bin-fault-65ab5d95729a.bin", "plist-bin-fault-04944f754dc9.bin",
                             "plist-xml-fault-1deb27b347ce.bin"}) {
        QFile file(QStringLiteral(FIXTURES_DIR "/found/") + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const std::optional<QVariant> read = PropertyList::parse(file.readAll());
        ASSERT_TRUE(read) << name;
        EXPECT_EQ(read->toMap().value("count"), QVariant(qlonglong(42))) << name;
        expectRoundTrips(*read, name);
    }
}

// XML has no room for most control characters, not even as references; nor for surrogates
// standing alone (a name's bytes that are not UTF-8) or U+FFFE and U+FFFF.
TEST(PropertyListTest, StringsXmlCannotHoldStayExactInAValidFile) {
    const QString odd[] = {
        QString("a\x01"
                "b\x1f"
                "c\x7f"),
        QString("tab\tline\nreturn\r\nend"),
        QString(QChar(0xDC80)) + "raw" + QChar(0xD800),
        QString::fromUtf8("\xEF\xBF\xBE\xEF\xBF\xBF"),
        // What the escape is made of, on its own.
        QString::fromUcs4(U"\U0010FFFD\U000F0001\U0010FFFD\U0010FFFD"),
        QString("<&>]]>"),
    };
    for (const QString& s : odd) {
        const QVariant v = QVariantMap{{s, QVariantList{s}}};
        const QByteArray xml = PropertyList::toXml(v);
        EXPECT_EQ(PropertyList::parse(xml), v) << xml.toStdString();
        if (!QStandardPaths::findExecutable("python3").isEmpty())
            EXPECT_EQ(pythonComplaint(xml), "") << xml.toStdString();
    }
}

TEST(PropertyListTest, RefusesWhatIsNotAList) {
    const QByteArray bad[] = {
        "",
        "bplist00garbage",
        "<plist><dict><key>a</key>",
        "<plist><dict><key>a</key><integer>x</integer></dict></plist>",
        "<plist><dict><key>a</key><date>2024-13-01T00:00:00Z</date></dict></plist>",
        "<plist><dict><string>no key</string></dict></plist>",
        "<plist><array><data>!!</data></array></plist>",
        "<plist><array/><array/></plist>",
    };
    for (const QByteArray& bytes : bad)
        EXPECT_EQ(PropertyList::parse(bytes), std::nullopt) << bytes.toStdString();
    EXPECT_EQ(PropertyList::toXml(QVariant()), QByteArray());
    EXPECT_EQ(PropertyList::toBinary(QVariant()), QByteArray());
}

} // namespace
