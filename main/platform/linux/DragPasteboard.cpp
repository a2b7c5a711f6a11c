#include "platform/linux/DragPasteboard.h"

#include <QList>

void DragPasteboard::ownerChanged(unsigned long requestTime) {
    ++changeCount_;
    hasFiles_ = false;
    pendingTime_ = requestTime;
    pending_ = true;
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
