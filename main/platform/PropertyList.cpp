#include "platform/PropertyList.h"

#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <plist/plist.h>
#include <tuple>
#include <vector>

namespace {

struct PlistFree {
    void operator()(plist_t p) const { plist_free(p); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// Property-list dates count from 2001-01-01 UTC.
const QDateTime& referenceDate() {
    static const QDateTime ref(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return ref;
}

QString takeString(char* s) {
    QString out = QString::fromUtf8(s ? s : "");
    std::free(s);
    return out;
}

QVariant toVariant(plist_t node, int depth) {
    // Deeply nested input is not a plausible property list: refuse rather than recurse.
    if (!node || depth > 64)
        return {};
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return bool(b);
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        return qlonglong(v);
    }
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        return v;
    }
    case PLIST_STRING: {
        char* s = nullptr;
        plist_get_string_val(node, &s);
        return takeString(s);
    }
    case PLIST_DATA: {
        char* d = nullptr;
        uint64_t len = 0;
        plist_get_data_val(node, &d, &len);
        QByteArray out(d, qsizetype(len));
        std::free(d);
        return out;
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        return referenceDate().addMSecs(qint64(sec) * 1000 + usec / 1000);
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t n = plist_array_get_size(node);
        for (uint32_t i = 0; i < n; ++i) {
            QVariant v = toVariant(plist_array_get_item(node, i), depth + 1);
            if (v.isValid())
                list.append(v);
        }
        return list;
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            if (!value) {
                std::free(key);
                break;
            }
            QString k = takeString(key);
            QVariant v = toVariant(value, depth + 1);
            if (v.isValid())
                map.insert(k, v);
        }
        std::free(it);
        return map;
    }
    default:
        return {};
    }
}

plist_t fromVariant(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
        return plist_new_bool(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return plist_new_uint(uint64_t(v.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return plist_new_real(v.toDouble());
    case QMetaType::QString:
        return plist_new_string(v.toString().toUtf8().constData());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return plist_new_data(b.constData(), uint64_t(b.size()));
    }
    case QMetaType::QDateTime: {
        const qint64 ms = referenceDate().msecsTo(v.toDateTime());
        return plist_new_date(int32_t(ms / 1000), int32_t((ms % 1000) * 1000));
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        plist_t array = plist_new_array();
        for (const QVariant& item : v.toList())
            if (plist_t p = fromVariant(item))
                plist_array_append_item(array, p);
        return array;
    }
    case QMetaType::QVariantMap: {
        plist_t dict = plist_new_dict();
        const QVariantMap map = v.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            if (plist_t p = fromVariant(it.value()))
                plist_dict_set_item(dict, it.key().toUtf8().constData(), p);
        return dict;
    }
    default:
        return nullptr;
    }
}

uint64_t bigEndian(const uint8_t* p, int n) {
    uint64_t v = 0;
    for (int i = 0; i < n; ++i)
        v = v << 8 | p[i];
    return v;
}

// A binary list's layout, from its trailer; absent when the trailer makes no sense.
struct BinaryLayout {
    const uint8_t* p;
    uint64_t size;
    int offsetSize;
    int refSize;
    uint64_t count;
    uint64_t top;
    uint64_t table;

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
        if (length == 0xf && kind != 0 && kind != 1 && kind != 2 && kind != 3) {
            // The length follows as an integer object.
            if (at >= size || (p[at] >> 4) != 1)
                return std::nullopt;
            const int n = 1 << (p[at] & 0xf);
            if (n > 16 || n > int(size - at - 1))
                return std::nullopt;
            length = bigEndian(p + at + 1 + (n > 8 ? n - 8 : 0), std::min(n, 8));
            at += 1 + n;
        }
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
    BinaryLayout l{p,
                   size,
                   trailer[6],
                   trailer[7],
                   bigEndian(trailer + 8, 8),
                   bigEndian(trailer + 16, 8),
                   bigEndian(trailer + 24, 8)};
    if (l.offsetSize < 1 || l.offsetSize > 8 || l.refSize < 1 || l.refSize > 8 || l.table >= size ||
        l.count > (size - l.table) / uint64_t(l.offsetSize))
        return std::nullopt;
    return l;
}

// libplist asserts, aborting the process, when a string or key holds a NUL character. Lists
// come from files anyone can write, so binary ones with such strings are refused up front.
bool binaryHasNulInStrings(const QByteArray& bytes) {
    const std::optional<BinaryLayout> l = binaryLayout(bytes);
    if (!l)
        return false; // the library refuses it anyway
    for (uint64_t i = 0; i < l->count; ++i) {
        const auto o = l->object(l->offset(i));
        if (!o)
            continue;
        const auto [kind, length, at] = *o;
        if (kind != 5 && kind != 6) // 5: ASCII, 6: UTF-16
            continue;
        const uint64_t unit = kind == 6 ? 2 : 1;
        if (length > (l->size - at) / unit)
            continue;
        for (uint64_t k = 0; k < length; ++k) {
            const uint8_t* c = l->p + at + k * unit;
            if (c[0] == 0 && (unit == 1 || c[1] == 0))
                return true;
        }
    }
    return false;
}

// Walks the object graph from the top without parsing it: a shared or cyclic reference is
// counted at each place it is reached, so the walk itself stays within the limits.
bool binaryWithinLimits(const QByteArray& bytes, int maxDepth, int maxObjects) {
    const std::optional<BinaryLayout> l = binaryLayout(bytes);
    if (!l || l->count > uint64_t(maxObjects) || l->top >= l->count)
        return false;
    std::vector<std::pair<uint64_t, int>> todo{{l->top, 1}};
    int visited = 0;
    while (!todo.empty()) {
        const auto [object, depth] = todo.back();
        todo.pop_back();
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
    static const char* const leaves[] = {"<string", "<integer", "<real",   "<data", "<date",
                                         "<true",   "<false",   "<array/", "<dict/"};
    int depth = 0, objects = 0;
    for (qsizetype i = bytes.indexOf('<'); i >= 0; i = bytes.indexOf('<', i + 1)) {
        const QByteArrayView rest = QByteArrayView(bytes).sliced(i);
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

} // namespace

namespace PropertyList {

std::optional<QVariant> parse(const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.size() > 0x7fffffff)
        return std::nullopt;
    plist_t root = nullptr;
    if (plist_is_binary(bytes.constData(), uint32_t(bytes.size()))) {
        if (binaryHasNulInStrings(bytes))
            return std::nullopt;
        plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &root);
    } else {
        // XML has no NUL characters; the library would pass them on into strings and keys.
        if (bytes.contains('\0'))
            return std::nullopt;
        plist_from_xml(bytes.constData(), uint32_t(bytes.size()), &root);
    }
    PlistPtr owned(root);
    if (!root)
        return std::nullopt;
    QVariant v = toVariant(root, 0);
    if (!v.isValid())
        return std::nullopt;
    return v;
}

bool withinLimits(const QByteArray& bytes, int maxDepth, int maxObjects) {
    if (plist_is_binary(bytes.constData(), uint32_t(std::min<qsizetype>(bytes.size(), 0x7fffffff))))
        return binaryWithinLimits(bytes, maxDepth, maxObjects);
    return xmlWithinLimits(bytes, maxDepth, maxObjects);
}

QByteArray toXml(const QVariant& value) {
    PlistPtr root(fromVariant(value));
    if (!root)
        return {};
    char* out = nullptr;
    uint32_t len = 0;
    plist_to_xml(root.get(), &out, &len);
    QByteArray bytes(out, qsizetype(len));
    plist_to_xml_free(out);
    return bytes;
}

QByteArray toBinary(const QVariant& value) {
    PlistPtr root(fromVariant(value));
    if (!root)
        return {};
    char* out = nullptr;
    uint32_t len = 0;
    plist_to_bin(root.get(), &out, &len);
    QByteArray bytes(out, qsizetype(len));
    plist_to_bin_free(out);
    return bytes;
}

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
