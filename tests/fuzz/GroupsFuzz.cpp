// Feeds arbitrary bytes to the group store as its stored JSON: the defaults file can be
// edited by hand or by another program.
#include "groups/GroupStore.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NotificationCenter notes;
    Defaults defaults(&notes);
    defaults.set(GroupStore::key, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    GroupStore store(defaults, notes);
    const std::map<QString, GroupStore::Group> read = store.groups();
    // A change keeps every group that was read, as it was.
    const QString id = store.create(QStringLiteral("New"), {QStringLiteral("/home/u/a")});
    GroupStore again(defaults, notes);
    for (const auto& [key, group] : read)
        if (again.group(key) != group)
            __builtin_trap();
    if (!again.group(id))
        __builtin_trap();
    return 0;
}
