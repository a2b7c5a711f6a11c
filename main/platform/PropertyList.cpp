/*
 * Reads and writes Apple property lists, binary and XML, as QVariant trees. parse looks at the
 * first bytes and hands the data to BinaryReader or XmlReader; toBinary and toXml walk a tree with
 * the matching writer. In both readers an absent result refuses the whole list, while an invalid
 * QVariant marks one value to leave out of its container. The writers likewise leave out values of
 * types that lists lack. withinLimits measures data against bounds the caller sets, apart from the
 * fixed limits the readers keep. Reader and writer objects hold the state of one run, so each call
 * makes a new one.
 */
#include "platform/PropertyList.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

namespace {

// Property-list dates count from 2001-01-01 UTC.
const QDateTime& referenceDate() {
    static const QDateTime ref(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return ref;
}

// A date of the years XML can write (four digits), else none.
QVariant dateFromSeconds(double seconds) {
    constexpr double limit = 400000000000.0; // about 12,700 years either way
    if (!std::isfinite(seconds) || std::abs(seconds) > limit)
        return {};
    // Rounding to the nearest millisecond makes up for seconds that a double holds inexactly, so a
    // date BinaryWriter wrote comes back to the same millisecond.
    const QDateTime t = referenceDate().addMSecs(qint64(std::llround(seconds * 1000)));
    if (t.date().year() < 1 || t.date().year() > 9999)
        return {};
    return t;
}

// Nesting deeper than this is not a plausible property list: refused rather than recursed.
constexpr int nestingLimit = 64;
// Values put together at most: a binary list can share one object from many places, and so
// describe far more values than its bytes.
constexpr int valueLimit = 1 << 20;

// XML 1.0 holds neither these characters nor a reference to them. Such a character is
// written as `escape` and the plane-15 private character at its code, and `escape` itself
// as two of it: every string comes back exactly, and the file stays XML that any reader
// takes.
constexpr char32_t escape = 0x10FFFD;
// U+0001 is written as U+10FFFD U+F0001. The base leaves the low 16 bits as they are, so taking it
// off again gives the character.
constexpr char32_t escapedBase = 0xF0000;

// The code points of `s`, a lone surrogate as itself.
std::vector<char32_t> codePoints(const QString& s) {
    std::vector<char32_t> out;
    out.reserve(std::size_t(s.size()));
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            out.push_back(QChar::surrogateToUcs4(c, s[++i].unicode()));
            continue;
        }
        out.push_back(c);
    }
    return out;
}

void append(QString& out, char32_t c) {
    if (QChar::requiresSurrogates(c)) {
        out += QChar(QChar::highSurrogate(c));
        out += QChar(QChar::lowSurrogate(c));
    } else {
        out += QChar(char16_t(c));
    }
}

// Covers control characters but for tab, line feed and carriage return, then surrogates, then
// U+FFFE and U+FFFF. Nothing it names lies above 0xFFFF, which XmlWriter needs to fit the
// character into the one escape plane.
bool xmlForbids(char32_t c) {
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || (c >= 0xD800 && c <= 0xDFFF) ||
           c == 0xFFFE || c == 0xFFFF;
}

// Takes at most eight bytes, as v holds no more. The bytes 01 2C give 300.
uint64_t bigEndian(const uint8_t* p, int n) {
    uint64_t v = 0;
    for (int i = 0; i < n; ++i)
        v = v << 8 | p[i];
    return v;
}

// A binary list's layout, from its trailer; absent when the trailer makes no sense.
struct BinaryLayout {
    // Points into the byte array given to binaryLayout, which has to outlive the layout.
    const uint8_t* p;
    uint64_t size;
    int offsetSize;
    int refSize;
    uint64_t count;
    uint64_t top;
    uint64_t table;

    // The object number has to be below count, which callers test first; binaryLayout has made
    // sure that a table of count entries ends inside the data.
    uint64_t offset(uint64_t object) const {
        return bigEndian(p + table + object * offsetSize, offsetSize);
    }
    // An object's kind (high nibble of its marker), its length or element count, and where
    // its contents start; absent when it runs off the end.
    std::optional<std::tuple<int, uint64_t, uint64_t>> object(uint64_t at) const {
        if (at >= size)
            return std::nullopt;
        const int kind = p[at] >> 4;
        uint64_t length = p[at++] & 0xf;
        // For kinds 0 to 3 the low nibble is a size or a value in itself, so 0xf there does not
        // announce a longer length.
        if (length == 0xf && kind != 0 && kind != 1 && kind != 2 && kind != 3) {
            // The length follows as an integer object.
            if (at >= size || (p[at] >> 4) != 1)
                return std::nullopt;
            // Sizes are powers of two, so the marker 10 means one byte. For 5F 10 14 this gives
            // kind 5, length 20 and contents that start three bytes after the first marker.
            const int n = 1 << (p[at] & 0xf);
            if (n > 16 || n > int(size - at - 1))
                return std::nullopt;
            length = bigEndian(p + at + 1 + (n > 8 ? n - 8 : 0), std::min(n, 8));
            at += 1 + n;
        }
        // By now at is no greater than size, so callers can subtract it from size without
        // wrapping.
        return std::tuple(kind, length, at);
    }
};

std::optional<BinaryLayout> binaryLayout(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
    const uint64_t size = uint64_t(bytes.size());
    constexpr uint64_t header = 8, trailerSize = 32;
    if (size < header + trailerSize)
        return std::nullopt;
    const uint8_t* trailer = p + size - trailerSize;
    // Bytes 6 and 7 of the trailer hold the widths of offsets and references; three 8-byte numbers
    // follow: the object count, the top object and the place of the table.
    BinaryLayout l{p,
                   size,
                   trailer[6],
                   trailer[7],
                   bigEndian(trailer + 8, 8),
                   bigEndian(trailer + 16, 8),
                   bigEndian(trailer + 24, 8)};
    // Widths above eight would not fit bigEndian. The count is compared with a quotient because
    // count times offsetSize could overflow. Whether the top object is in range is left to the
    // callers.
    if (l.offsetSize < 1 || l.offsetSize > 8 || l.refSize < 1 || l.refSize > 8 || l.table >= size ||
        l.count > (size - l.table) / uint64_t(l.offsetSize))
        return std::nullopt;
    return l;
}

// Walks the object graph from the top without parsing it: a shared or cyclic reference is
// counted at each place it is reached, so the walk itself stays within the limits.
bool binaryWithinLimits(const QByteArray& bytes, int maxDepth, int maxObjects) {
    const std::optional<BinaryLayout> l = binaryLayout(bytes);
    if (!l || l->count > uint64_t(maxObjects) || l->top >= l->count)
        return false;
    // An explicit stack takes the place of recursion, so deep nesting costs heap and not call
    // stack. The top value has depth 1.
    std::vector<std::pair<uint64_t, int>> todo{{l->top, 1}};
    int visited = 0;
    while (!todo.empty()) {
        const auto [object, depth] = todo.back();
        todo.pop_back();
        // A cycle ends here or at the depth test: an array that holds itself is visited again, one
        // level deeper each time.
        if (++visited > maxObjects)
            return false;
        const auto o = l->object(l->offset(object));
        if (!o)
            return false;
        const auto [kind, length, at] = *o;
        if (kind != 0xa && kind != 0xc && kind != 0xd)
            continue;
        if (depth > maxDepth)
            return false;
        const uint64_t refs = kind == 0xd ? 2 * length : length;
        if (refs > uint64_t(maxObjects) || refs > (l->size - at) / uint64_t(l->refSize))
            return false;
        for (uint64_t r = 0; r < refs; ++r) {
            const uint64_t child = bigEndian(l->p + at + r * l->refSize, l->refSize);
            if (child >= l->count)
                return false;
            todo.emplace_back(child, depth + 1);
        }
    }
    return true;
}

// Counts the nesting of containers and the elements of an XML list by their tags.
bool xmlWithinLimits(const QByteArray& bytes, int maxDepth, int maxObjects) {
    static const char* const containers[] = {"<array>", "<dict>"};
    static const char* const ends[] = {"</array>", "</dict>"};
    // These prefixes leave out the closing bracket so that self-closing forms match as well. The
    // last two are empty containers: they count as one element and open no level, since no end tag
    // follows to close it.
    static const char* const leaves[] = {"<string", "<integer", "<real",   "<data", "<date",
                                         "<true",   "<false",   "<array/", "<dict/"};
    int depth = 0, objects = 0;
    for (qsizetype i = bytes.indexOf('<'); i >= 0; i = bytes.indexOf('<', i + 1)) {
        const QByteArrayView rest = QByteArrayView(bytes).sliced(i);
        // A container counts first as an element and then as a level; with maxDepth 1 a flat list
        // passes and a list within a list does not.
        for (const char* tag : containers)
            if (rest.startsWith(tag) && (++objects > maxObjects || ++depth > maxDepth))
                return false;
        for (const char* tag : ends)
            if (rest.startsWith(tag))
                --depth;
        for (const char* tag : leaves)
            if (rest.startsWith(tag) && ++objects > maxObjects)
                return false;
    }
    return true;
}

// Builds the QVariant tree by following references from object to object, depth first. A shared
// object is built anew at each place it is reached, and values_ counts each such visit; that count
// and the depth are what stop cyclic lists and small files that describe huge trees.
class BinaryReader {
public:
    explicit BinaryReader(const BinaryLayout& l) : l_(l) {}

    // Absent when the list cannot be read faithfully; an invalid value is a kind property
    // lists have that we do not keep (null, uid).
    std::optional<QVariant> value(uint64_t ref, int depth) {
        // The range test has to come first, as offset reads the table unchecked. The top value has
        // depth 0, so 65 levels can be read.
        if (ref >= l_.count || depth > nestingLimit || ++values_ > valueLimit)
            return std::nullopt;
        const auto o = l_.object(l_.offset(ref));
        if (!o)
            return std::nullopt;
        const auto [kind, length, at] = *o;
        const uint64_t room = l_.size - at;
        const uint8_t* p = l_.p + at;
        switch (kind) {
        case 0x0:
            // 8 is false and 9 is true; null and fill bytes give the invalid value.
            if (length == 8 || length == 9)
                return QVariant(length == 9);
            return QVariant();
        case 0x1: {
            const uint64_t n = uint64_t(1) << length;
            if (length > 4 || n > room)
                return std::nullopt;
            if (n == 16) {
                // Apple writes integers from 2^63 on in 16 bytes.
                if (bigEndian(p, 8) != 0)
                    return std::nullopt;
                const uint64_t v = bigEndian(p + 8, 8);
                // Values that fit get the signed type, so that a number has the same type
                // whichever width it was written in.
                return v > uint64_t(INT64_MAX) ? QVariant(qulonglong(v)) : QVariant(qlonglong(v));
            }
            // One, two and four bytes are unsigned and only eight carry a sign: FF is 255, while
            // eight bytes of FF are -1.
            return QVariant(qlonglong(bigEndian(p, int(n))));
        }
        case 0x2:
        case 0x3: {
            const uint64_t n = uint64_t(1) << length;
            if ((n != 4 && n != 8) || n > room || (kind == 0x3 && n != 8))
                return std::nullopt;
            const uint64_t bits = bigEndian(p, int(n));
            double v;
            if (n == 4) {
                float f;
                const uint32_t b32 = uint32_t(bits);
                std::memcpy(&f, &b32, 4);
                v = f;
            } else {
                std::memcpy(&v, &bits, 8);
            }
            // A date outside the years 1 to 9999 comes back invalid and is left out of its
            // container, without refusing the list.
            return kind == 0x2 ? QVariant(v) : dateFromSeconds(v);
        }
        case 0x4:
            if (length > room)
                return std::nullopt;
            return QVariant(QByteArray(reinterpret_cast<const char*>(p), qsizetype(length)));
        case 0x5:
        case 0x6: {
            const std::optional<QString> s = string(kind, length, p, room);
            return s ? std::optional(QVariant(*s)) : std::nullopt;
        }
        case 0xa: {
            if (length > room / uint64_t(l_.refSize))
                return std::nullopt;
            QVariantList list;
            for (uint64_t i = 0; i < length; ++i) {
                const std::optional<QVariant> v =
                    value(bigEndian(p + i * uint64_t(l_.refSize), l_.refSize), depth + 1);
                if (!v)
                    return std::nullopt;
                // Kinds that are not kept are dropped, so later elements move up and the list can
                // be shorter than length.
                if (v->isValid())
                    list.append(*v);
            }
            return QVariant(list);
        }
        case 0xd: {
            // An entry takes two references. The keys stand together first and the values after
            // them, so entry i has its key at i and its value at length + i.
            if (length > room / uint64_t(l_.refSize) / 2)
                return std::nullopt;
            QVariantMap map;
            for (uint64_t i = 0; i < length; ++i) {
                const uint64_t keyRef = bigEndian(p + i * uint64_t(l_.refSize), l_.refSize);
                // Keys are read straight as strings and not through value, so they do not count in
                // values_. A key of another kind refuses the list.
                const auto k = keyRef < l_.count ? l_.object(l_.offset(keyRef)) : std::nullopt;
                if (!k)
                    return std::nullopt;
                const auto [keyKind, keyLength, keyAt] = *k;
                const std::optional<QString> key =
                    keyKind == 0x5 || keyKind == 0x6
                        ? string(keyKind, keyLength, l_.p + keyAt, l_.size - keyAt)
                        : std::nullopt;
                const std::optional<QVariant> v = value(
                    bigEndian(p + (length + i) * uint64_t(l_.refSize), l_.refSize), depth + 1);
                if (!key || !v)
                    return std::nullopt;
                // Of two equal keys the later one stays, as insert overwrites.
                if (v->isValid())
                    map.insert(*key, *v);
            }
            return QVariant(map);
        }
        default:
            return QVariant();
        }
    }

private:
    // ASCII (5) or UTF-16 (6) text. A NUL in it is refused: no value of ours holds one, and
    // tag names read from files are split at them by other programs.
    static std::optional<QString> string(int kind, uint64_t length, const uint8_t* p,
                                         uint64_t room) {
        // For kind 6 length counts 16-bit units, so 20 of them need 40 bytes.
        if (length > room / (kind == 0x6 ? 2 : 1))
            return std::nullopt;
        QString s;
        if (kind == 0x5) {
            s = QString::fromLatin1(reinterpret_cast<const char*>(p), qsizetype(length));
        } else {
            s.resize(qsizetype(length));
            for (uint64_t i = 0; i < length; ++i)
                s[qsizetype(i)] = QChar(char16_t(p[2 * i] << 8 | p[2 * i + 1]));
        }
        if (s.contains(QChar(u'\0')))
            return std::nullopt;
        return s;
    }

    // A reference: the layout has to outlive the reader, as it does in parseBinary.
    const BinaryLayout& l_;
    int values_ = 0;
};

std::optional<QVariant> parseBinary(const QByteArray& bytes) {
    const std::optional<BinaryLayout> l = binaryLayout(bytes);
    if (!l)
        return std::nullopt;
    BinaryReader reader(*l);
    std::optional<QVariant> v = reader.value(l->top, 0);
    if (!v || !v->isValid())
        return std::nullopt;
    return v;
}

// Flattens the tree into objects_ first and writes bytes second, since the width of a reference
// depends on how many objects there are. An object therefore keeps its own bytes apart from the
// numbers of the objects it refers to. Equal values are not shared: each gets an object of its
// own.
class BinaryWriter {
public:
    QByteArray write(const QVariant& value) {
        if (!add(value))
            return {};
        const uint64_t count = objects_.size();
        refSize_ = count < 0x100 ? 1 : count < 0x10000 ? 2 : 4;
        out_ = "bplist00";
        std::vector<uint64_t> offsets;
        for (const Object& o : objects_) {
            offsets.push_back(uint64_t(out_.size()));
            out_ += o.bytes;
            for (const uint64_t r : o.refs)
                number(r, refSize_);
        }
        const uint64_t table = uint64_t(out_.size());
        // The objects all start before the table, so a width that holds the table's place holds
        // their offsets too.
        const int offsetSize = table < 0x100         ? 1
                               : table < 0x10000     ? 2
                               : table < 0x100000000 ? 4
                                                     : 8;
        for (const uint64_t at : offsets)
            number(at, offsetSize);
        // The trailer, 32 bytes in the order binaryLayout reads: six zeros, the two widths, then
        // the object count, the top object and the table's place. The top object is 0 because add
        // gives the root the first index.
        out_ += QByteArray(6, '\0');
        out_ += char(offsetSize);
        out_ += char(refSize_);
        number(count, 8);
        number(0, 8);
        number(table, 8);
        return out_;
    }

private:
    struct Object {
        QByteArray bytes;
        std::vector<uint64_t> refs;
    };

    void number(uint64_t v, int n) {
        for (int i = n - 1; i >= 0; --i)
            out_ += char(v >> (8 * i));
    }
    static QByteArray be(uint64_t v, int n) {
        QByteArray b(n, '\0');
        for (int i = 0; i < n; ++i)
            b[n - 1 - i] = char(v >> (8 * i));
        return b;
    }
    // Lengths from 15 on do not fit the nibble, where 15 itself says that an integer follows. An
    // ASCII string of 20 gives 5F 10 14, one of 300 gives 5F 11 01 2C; n is the exponent of the
    // byte count.
    static QByteArray marker(int kind, uint64_t length) {
        if (length < 15)
            return QByteArray(1, char(kind << 4 | int(length)));
        int n = length < 0x100 ? 0 : length < 0x10000 ? 1 : length < 0x100000000 ? 2 : 3;
        return char(kind << 4 | 0xf) + (char(0x10 | n) + be(length, 1 << n));
    }
    // A negative number takes eight bytes, because shorter forms are read as unsigned: -1 in one
    // byte would come back as 255.
    static QByteArray integer(qlonglong v) {
        const uint64_t u = uint64_t(v);
        if (v >= 0 && u < 0x100)
            return char(0x10) + be(u, 1);
        if (v >= 0 && u < 0x10000)
            return char(0x11) + be(u, 2);
        if (v >= 0 && u < 0x100000000)
            return char(0x12) + be(u, 4);
        return char(0x13) + be(u, 8);
    }
    static QByteArray real(char kind, double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        return kind + be(bits, 8);
    }
    static QByteArray string(const QString& s) {
        // ASCII takes one byte a character; a single other character turns the whole string to
        // UTF-16, whose marker counts units and not bytes.
        if (std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x80; }))
            return marker(0x5, uint64_t(s.size())) + s.toLatin1();
        QByteArray b = marker(0x6, uint64_t(s.size()));
        for (const QChar c : s)
            b += be(c.unicode(), 2);
        return b;
    }

    // Adds the value's objects; returns its own, or none for a type lists do not have.
    std::optional<uint64_t> add(const QVariant& v) {
        const uint64_t index = objects_.size();
        switch (v.typeId()) {
        case QMetaType::Bool:
            objects_.push_back({QByteArray(1, v.toBool() ? char(0x09) : char(0x08)), {}});
            return index;
        case QMetaType::ULongLong:
            // Eight bytes would be read back as negative, so values from 2^63 on go out as
            // sixteen, with eight zeros in front.
            if (v.toULongLong() > uint64_t(INT64_MAX)) {
                objects_.push_back({char(0x14) + be(0, 8) + be(v.toULongLong(), 8), {}});
                return index;
            }
            [[fallthrough]];
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
            objects_.push_back({integer(v.toLongLong()), {}});
            return index;
        case QMetaType::Double:
        case QMetaType::Float:
            objects_.push_back({real(char(0x23), v.toDouble()), {}});
            return index;
        case QMetaType::QDateTime:
            objects_.push_back(
                {real(char(0x33), double(referenceDate().msecsTo(v.toDateTime())) / 1000), {}});
            return index;
        case QMetaType::QString:
            objects_.push_back({string(v.toString()), {}});
            return index;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            objects_.push_back({marker(0x4, uint64_t(b.size())) + b, {}});
            return index;
        }
        case QMetaType::QVariantList:
        case QMetaType::QStringList: {
            // Holds the list's place while its children are added behind it. The slot is filled by
            // index afterwards, since growing the vector can move its objects.
            objects_.emplace_back();
            std::vector<uint64_t> refs;
            for (const QVariant& item : v.toList())
                if (const std::optional<uint64_t> r = add(item))
                    refs.push_back(*r);
            objects_[index] = {marker(0xa, refs.size()), refs};
            return index;
        }
        case QMetaType::QVariantMap: {
            objects_.emplace_back();
            std::vector<uint64_t> keys, values;
            const QVariantMap map = v.toMap();
            for (auto it = map.begin(); it != map.end(); ++it) {
                const uint64_t key = objects_.size();
                objects_.push_back({string(it.key()), {}});
                if (const std::optional<uint64_t> r = add(it.value())) {
                    keys.push_back(key);
                    values.push_back(*r);
                } else {
                    // add fails only before it has stored anything, so the last object is still
                    // the key.
                    objects_.pop_back();
                }
            }
            // Keys first, then values in the same order, as BinaryReader expects; the marker
            // counts entries, half the number of references.
            keys.insert(keys.end(), values.begin(), values.end());
            objects_[index] = {marker(0xd, values.size()), keys};
            return index;
        }
        default:
            return std::nullopt;
        }
    }

    std::vector<Object> objects_;
    int refSize_ = 1;
    QByteArray out_;
};

// ---- XML ----

QString unescaped(const QString& s) {
    // A string without the escape's high surrogate cannot hold the escape and is returned as it
    // is.
    if (!s.contains(QChar(QChar::highSurrogate(escape))))
        return s;
    QString out;
    const std::vector<char32_t> points = codePoints(s);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const char32_t next = i + 1 < points.size() ? points[i + 1] : 0;
        // Doubling keeps text that holds the escape itself apart: U+10FFFD followed by U+F0001 is
        // written with the first doubled, so it comes back as those two and not as U+0001.
        if (points[i] == escape && next == escape) {
            append(out, escape);
            ++i;
        } else if (points[i] == escape && next >= escapedBase && next <= escapedBase + 0xFFFF) {
            out += QChar(char16_t(next - escapedBase));
            ++i;
        } else {
            append(out, points[i]);
        }
    }
    return out;
}

// Reads the document as a stream, with the methods relying on where the others leave it: value is
// entered on a start tag and, when it succeeds, stops at the matching end tag, from which next
// goes on to the following element.
class XmlReader {
public:
    explicit XmlReader(const QByteArray& bytes) : xml_(bytes) {}

    std::optional<QVariant> read() {
        if (!next())
            return std::nullopt;
        if (xml_.name() == QLatin1String("plist") && !next())
            return std::nullopt;
        std::optional<QVariant> v = value(0);
        if (!v || !v->isValid())
            return std::nullopt;
        // Nothing but the closing tags may follow.
        while (!xml_.atEnd())
            if (xml_.readNext() == QXmlStreamReader::StartElement)
                return std::nullopt;
        // Cut-off or malformed data after the value shows only here, as an error in the stream.
        if (xml_.hasError())
            return std::nullopt;
        return v;
    }

private:
    // Goes to the next start tag inside the current element; false at its end tag.
    bool next() {
        while (!xml_.atEnd()) {
            switch (xml_.readNext()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::EndElement:
                return false;
            case QXmlStreamReader::Characters:
                if (!xml_.isWhitespace())
                    return fail();
                break;
            default:
                break;
            }
        }
        return false;
    }
    // Returns false just as next does at an end tag, so failed_ is what lets value tell stray text
    // from the end of a container.
    bool fail() {
        failed_ = true;
        return false;
    }
    std::optional<QString> text() {
        const QString t = xml_.readElementText();
        if (xml_.hasError())
            return std::nullopt;
        return t;
    }

    // The value whose start tag was just read; invalid for an element of another kind.
    std::optional<QVariant> value(int depth) {
        if (depth > nestingLimit || ++values_ > valueLimit)
            return std::nullopt;
        const QStringView name = xml_.name();
        if (name == QLatin1String("dict")) {
            QVariantMap map;
            // Each round takes a key and then its value; a last key with no value makes the second
            // next return false, which refuses the list.
            while (next()) {
                if (xml_.name() != QLatin1String("key"))
                    return std::nullopt;
                const std::optional<QString> key = text();
                if (!key || !next())
                    return std::nullopt;
                const std::optional<QVariant> v = value(depth + 1);
                if (!v)
                    return std::nullopt;
                if (v->isValid())
                    map.insert(unescaped(*key), *v);
            }
            // next gives false at the end tag, at stray text and at a broken stream alike, so the
            // last two are ruled out before the map is accepted.
            return failed_ || xml_.hasError() ? std::nullopt : std::optional(QVariant(map));
        }
        if (name == QLatin1String("array")) {
            QVariantList list;
            while (next()) {
                const std::optional<QVariant> v = value(depth + 1);
                if (!v)
                    return std::nullopt;
                if (v->isValid())
                    list.append(*v);
            }
            return failed_ || xml_.hasError() ? std::nullopt : std::optional(QVariant(list));
        }
        if (name == QLatin1String("true") || name == QLatin1String("false")) {
            // Worked out before text moves the stream, as name is a view into the reader's own
            // data; the copy in kind below is made for the same reason.
            const bool b = name == QLatin1String("true");
            const std::optional<QString> t = text();
            return t && t->trimmed().isEmpty() ? std::optional(QVariant(b)) : std::nullopt;
        }
        const QString kind = name.toString();
        // An element of a kind not kept passes only when it holds plain text; a child element
        // inside it makes text fail and refuses the list.
        const std::optional<QString> t = text();
        if (!t)
            return std::nullopt;
        if (kind == QLatin1String("string"))
            return QVariant(unescaped(*t));
        const QString s = t->trimmed();
        if (kind == QLatin1String("integer"))
            return integer(s);
        if (kind == QLatin1String("real"))
            return real(s);
        if (kind == QLatin1String("data")) {
            QByteArray base64 = s.toLatin1();
            // White space from wrapped and indented lines has to go, as the decoder is told to
            // stop at characters outside its alphabet.
            base64.replace(' ', "").replace('\t', "").replace('\n', "").replace('\r', "");
            const auto decoded =
                QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
            return decoded ? std::optional(QVariant(*decoded)) : std::nullopt;
        }
        if (kind == QLatin1String("date"))
            return date(s);
        // A kind we do not keep (a uid, say): skipped.
        return QVariant();
    }

    static std::optional<QVariant> integer(const QString& s) {
        bool ok = false;
        const qlonglong v = s.toLongLong(&ok);
        if (ok)
            return QVariant(v);
        // Numbers from 2^63 on fit only the unsigned type, so 9223372036854775808 is tried again
        // here; beyond 2^64 - 1 the list is refused.
        const qulonglong u = s.toULongLong(&ok);
        return ok ? std::optional(QVariant(u)) : std::nullopt;
    }
    static std::optional<QVariant> real(const QString& s) {
        const QString lower = s.toLower();
        if (lower == QLatin1String("nan"))
            return QVariant(std::nan(""));
        if (lower == QLatin1String("+infinity") || lower == QLatin1String("infinity") ||
            lower == QLatin1String("inf") || lower == QLatin1String("+inf"))
            return QVariant(HUGE_VAL);
        if (lower == QLatin1String("-infinity") || lower == QLatin1String("-inf"))
            return QVariant(-HUGE_VAL);
        bool ok = false;
        const double v = s.toDouble(&ok);
        return ok ? std::optional(QVariant(v)) : std::nullopt;
    }
    static std::optional<QVariant> date(const QString& s) {
        static const QRegularExpression form(QStringLiteral(
            "^(\\d{4})-(\\d\\d)-(\\d\\d)T(\\d\\d):(\\d\\d):(\\d\\d)(?:\\.(\\d+))?Z$"));
        const QRegularExpressionMatch m = form.match(s);
        if (!m.hasMatch())
            return std::nullopt;
        const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (!day.isValid() || !time.isValid())
            return std::nullopt;
        // Two zeros are added and three digits kept: 5 becomes 500, 1234 becomes 123, and no
        // fraction becomes 00, which is 0.
        const int ms = (m.captured(7) + QStringLiteral("00")).left(3).toInt();
        return QVariant(QDateTime(day, time, QTimeZone::utc()).addMSecs(ms));
    }

    QXmlStreamReader xml_;
    bool failed_ = false;
    int values_ = 0;
};

// Writes lines straight into out_ while walking the tree. A container or key is written before it
// is known whether anything goes with it, so the writer remembers where it began and cuts the text
// back to there when nothing did.
class XmlWriter {
public:
    QByteArray write(const QVariant& value) {
        out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
               "<plist version=\"1.0\">\n";
        if (!add(value, 0))
            return {};
        out_ += "</plist>\n";
        return out_;
    }

private:
    void line(int depth, const QByteArray& text) { out_ += QByteArray(depth, '\t') + text + '\n'; }
    void element(int depth, const char* tag, const QByteArray& text) {
        line(depth, QByteArray("<") + tag + '>' + text + "</" + tag + '>');
    }
    static QByteArray escaped(const QString& s) {
        QString out;
        out.reserve(s.size());
        // Going by code point keeps pairs whole, while a lone surrogate, such as LocalPath uses
        // for a foreign byte, is seen by itself and escaped; toUtf8 would replace it.
        for (const char32_t c : codePoints(s)) {
            if (c == '&')
                out += QLatin1String("&amp;");
            else if (c == '<')
                out += QLatin1String("&lt;");
            else if (c == '>')
                out += QLatin1String("&gt;");
            // A carriage return would be read back as a line feed.
            else if (c == '\r')
                out += QLatin1String("&#13;");
            else if (xmlForbids(c) || c == escape) {
                // A lone U+DCE9 becomes U+10FFFD U+FDCE9, and the escape character becomes two of
                // itself.
                append(out, escape);
                append(out, c == escape ? escape : escapedBase + c);
            } else {
                append(out, c);
            }
        }
        return out.toUtf8();
    }
    static QByteArray number(double v) {
        if (std::isnan(v))
            return "nan";
        if (std::isinf(v))
            return v > 0 ? "+infinity" : "-infinity";
        // Qt writes a negative zero as "0".
        if (v == 0 && std::signbit(v))
            return "-0";
        // The shortest digits that read back as the same double, so 0.1 stays 0.1.
        return QByteArray::number(v, 'g', QLocale::FloatingPointShortest);
    }
    static QByteArray date(const QDateTime& t) {
        // The text ends in Z, so a time in another zone is converted first: 13:30 at +01:00 is
        // written as 12:30.
        const QDateTime utc = t.toUTC();
        QByteArray text = utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1();
        // Fractions only where there are some: tools that read whole seconds keep working.
        if (const int ms = utc.time().msec())
            text += '.' + QByteArray::number(ms).rightJustified(3, '0');
        return text + 'Z';
    }

    // Ends the container opened at `mark`; one that holds nothing is written as an empty tag.
    void close(qsizetype mark, int depth, bool any, const char* tag) {
        if (any) {
            line(depth, QByteArray("</") + tag + '>');
            return;
        }
        // mark is where the opening line began, so the cut takes that line away too before the
        // short form is written.
        out_.truncate(mark);
        line(depth, QByteArray("<") + tag + "/>");
    }

    bool add(const QVariant& v, int depth) {
        switch (v.typeId()) {
        case QMetaType::Bool:
            line(depth, v.toBool() ? "<true/>" : "<false/>");
            return true;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
            element(depth, "integer", QByteArray::number(v.toLongLong()));
            return true;
        case QMetaType::ULongLong:
            element(depth, "integer", QByteArray::number(v.toULongLong()));
            return true;
        case QMetaType::Double:
        case QMetaType::Float:
            element(depth, "real", number(v.toDouble()));
            return true;
        case QMetaType::QString:
            element(depth, "string", escaped(v.toString()));
            return true;
        case QMetaType::QByteArray:
            element(depth, "data", v.toByteArray().toBase64());
            return true;
        case QMetaType::QDateTime:
            element(depth, "date", date(v.toDateTime()));
            return true;
        case QMetaType::QVariantList:
        case QMetaType::QStringList: {
            const QVariantList list = v.toList();
            const qsizetype mark = out_.size();
            line(depth, "<array>");
            bool any = false;
            // The |= calls add for each item; a short-circuiting "or" would stop writing after the
            // first one that worked.
            for (const QVariant& item : list)
                any |= add(item, depth + 1);
            close(mark, depth, any, "array");
            return true;
        }
        case QMetaType::QVariantMap: {
            const QVariantMap map = v.toMap();
            const qsizetype mark = out_.size();
            line(depth, "<dict>");
            bool any = false;
            for (auto it = map.begin(); it != map.end(); ++it) {
                const qsizetype before = out_.size();
                element(depth + 1, "key", escaped(it.key()));
                // The key is already in out_, so a refused value has to take it back out, or the
                // next key would follow a key.
                if (add(it.value(), depth + 1))
                    any = true;
                else
                    out_.truncate(before);
            }
            close(mark, depth, any, "dict");
            return true;
        }
        default:
            return false;
        }
    }

    QByteArray out_;
};

bool isBinary(const QByteArray& bytes) {
    return bytes.startsWith("bplist00");
}

} // namespace

namespace PropertyList {

// An absent result covers empty data, broken data and a top value of a kind not kept. The NUL test
// also turns away XML in UTF-16, whose ASCII characters each hold a zero byte.
std::optional<QVariant> parse(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return std::nullopt;
    if (isBinary(bytes))
        return parseBinary(bytes);
    // XML has no NUL characters.
    if (bytes.contains('\0'))
        return std::nullopt;
    return XmlReader(bytes).read();
}

// Does not tell whether the list parses: it bounds only nesting and the number of values, so parse
// can still refuse data that passes here.
bool withinLimits(const QByteArray& bytes, int maxDepth, int maxObjects) {
    if (isBinary(bytes))
        return binaryWithinLimits(bytes, maxDepth, maxObjects);
    return xmlWithinLimits(bytes, maxDepth, maxObjects);
}

// Returns empty bytes for a value of a type lists lack; such values deeper down are left out
// instead.
QByteArray toXml(const QVariant& value) {
    return XmlWriter().write(value);
}

QByteArray toBinary(const QVariant& value) {
    return BinaryWriter().write(value);
}

// A bool is its own kind and not an integer here, though QVariant would convert it.
bool isInteger(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

bool isNumber(const QVariant& v) {
    return isInteger(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

} // namespace PropertyList
