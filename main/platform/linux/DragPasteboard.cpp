/*
 * Numbers the drags and remembers whether the latest one carries files, which counts as no until
 * the reply to that drag's own request arrives.
 */
#include "platform/linux/DragPasteboard.h"

#include <QList>
#include <cstdint>

void DragPasteboard::ownerChanged(unsigned long requestTime) {
    ++changeCount_;
    ownerTime_ = requestTime;
    hasFiles_ = false;
    pendingTime_ = requestTime;
    pending_ = true;
}

// Owner time 5 against time 4294967290 gives a difference of 11, so the owner came later; only the
// latest drag can be counted back.
long DragPasteboard::changeCountAt(unsigned long time) const {
    // Server times are 32-bit milliseconds that wrap.
    const bool ownerSince = std::int32_t(std::uint32_t(ownerTime_) - std::uint32_t(time)) >= 0;
    return time != 0 && changeCount_ > 0 && ownerSince ? changeCount_ - 1 : changeCount_;
}

void DragPasteboard::answered(unsigned long requestTime, bool hasFiles) {
    if (!pending_ || requestTime != pendingTime_)
        return;
    pending_ = false;
    hasFiles_ = hasFiles;
}

bool DragPasteboard::hasFileUrls(const QByteArray& uriList) {
    for (const QByteArray& line : uriList.split('\n')) {
        const QByteArray uri = line.trimmed();
        if (uri.size() > 5 && uri.first(5).toLower() == "file:")
            return true;
    }
    return false;
}
