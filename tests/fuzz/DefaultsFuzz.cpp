// Feeds arbitrary bytes to the property list reader as the defaults file (XML or binary):
// the file is the user's to edit and any program's to write.
#include "SameValue.h"
#include "platform/PropertyList.h"

#include <QByteArray>
#include <QVariant>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    PropertyList::withinLimits(bytes, 64, 100000);
    const std::optional<QVariant> value = PropertyList::parse(bytes);
    if (!value)
        return 0;
    // What was read is written back, as XML and as binary, and read again unchanged.
    for (const QByteArray& written :
         {PropertyList::toXml(*value), PropertyList::toBinary(*value)}) {
        const std::optional<QVariant> again = PropertyList::parse(written);
        if (!again || !sameValue(*again, *value))
            __builtin_trap();
    }
    return 0;
}
