/*
 * Answers at once with the last list read and starts a new read unless one is still pending.
 */
#include "browser/RecentlyUsed.h"

#include "platform/SerialQueue.h"

RecentlyUsed::RecentlyUsed(SerialQueue& queue, QString path, std::function<void()> changed)
    : queue_(queue), path_(std::move(path)), changed_(std::move(changed)) {}

RecentlyUsed::~RecentlyUsed() {
    cancelWork(reading_);
}

const Sorting::LastUsed& RecentlyUsed::lastUsed() {
    if (!reading_)
        reading_ = queue_.run([this, path = path_]() -> SerialQueue::Continuation {
            return [this, read = Sorting::lastUsed(path)] {
                // Cleared first, so that a lastUsed() call made from changed_ can start another
                // read.
                reading_.reset();
                // An equal result stays silent, which ends the round of reading, sorting and
                // reading again.
                if (read == known_)
                    return;
                known_ = read;
                changed_();
            };
        });
    return known_;
}
