// Feeds arbitrary bytes to the reader of the desktop's recently used list
// (recently-used.xbel), which any program writes; it orders a folder by last use.
#include "browser/Sorting.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Read from memory through a file name, as the program reads the real list.
    const int fd = memfd_create("xbel", MFD_CLOEXEC);
    if (fd < 0 || write(fd, data, size) != ssize_t(size))
        __builtin_trap();
    const std::map<QString, qint64> used =
        Sorting::lastUsed(QStringLiteral("/proc/self/fd/") + QString::number(fd));
    close(fd);
    for (const auto& [path, when] : used)
        if (!path.startsWith(u'/'))
            __builtin_trap();
    return 0;
}
