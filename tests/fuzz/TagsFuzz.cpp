// Feeds arbitrary bytes to the tag attribute decoders: the attribute comes from any file
// on disk, written by any program.
#include "tags/Tags.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<Tag> tags = Tags::decode(bytes);
    // What we read we must be able to write back unchanged.
    if (!tags.isEmpty() && Tags::decode(Tags::encode(tags)) != tags)
        __builtin_trap();
    Tags::decodeXdg(bytes, {{QStringLiteral("Client"), 2}});
    return 0;
}
