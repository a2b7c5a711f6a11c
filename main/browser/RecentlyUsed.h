#pragma once

#include "browser/Sorting.h"
#include "platform/Work.h"

#include <QString>
#include <functional>

class SerialQueue;

// The desktop's list of recently used files, read on a queue: the file can be large, and what
// is at its path need not be a file at all. Each look asks for a fresh read; a read that
// changes what is known tells the owner, which sorts again.
class RecentlyUsed {
public:
    RecentlyUsed(SerialQueue& queue, QString path, std::function<void()> changed);
    ~RecentlyUsed();
    RecentlyUsed(const RecentlyUsed&) = delete;
    RecentlyUsed& operator=(const RecentlyUsed&) = delete;

    // The last use of each file as last read (nothing before the first read finished).
    const Sorting::LastUsed& lastUsed();

private:
    SerialQueue& queue_;
    const QString path_;
    const std::function<void()> changed_;
    Sorting::LastUsed known_;
    WorkRef reading_;
};
