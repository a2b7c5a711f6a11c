#include "platform/PropertyList.h"

#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <plist/plist.h>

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

// libplist asserts, aborting the process, when a string or key holds a NUL character. Lists
// come from files anyone can write, so binary ones with such strings are refused up front.
bool binaryHasNulInStrings(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
    const uint64_t size = uint64_t(bytes.size());
    constexpr uint64_t header = 8, trailerSize = 32;
    if (size < header + trailerSize)
        return false; // the library refuses it anyway
    const uint8_t* trailer = p + size - trailerSize;
    const int offsetSize = trailer[6];
    const uint64_t count = bigEndian(trailer + 8, 8);
    const uint64_t table = bigEndian(trailer + 24, 8);
    if (offsetSize < 1 || offsetSize > 8 || table >= size || count > (size - table) / offsetSize)
        return false;
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t at = bigEndian(p + table + i * offsetSize, offsetSize);
        if (at >= size)
            continue;
        const int kind = p[at] >> 4; // 5: ASCII, 6: UTF-16
        if (kind != 5 && kind != 6)
            continue;
        uint64_t length = p[at++] & 0xf;
        if (length == 0xf) { // the length follows as an integer object
            if (at >= size || (p[at] >> 4) != 1)
                continue;
            const int n = 1 << (p[at] & 0xf);
            if (n > 16 || n > int(size - at - 1))
                continue;
            length = bigEndian(p + at + 1 + (n > 8 ? n - 8 : 0), std::min(n, 8));
            at += 1 + n;
        }
        const uint64_t unit = kind == 6 ? 2 : 1;
        if (length > (size - at) / unit)
            continue;
        for (uint64_t k = 0; k < length; ++k) {
            const uint8_t* c = p + at + k * unit;
            if (c[0] == 0 && (unit == 1 || c[1] == 0))
                return true;
        }
    }
    return false;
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
