#pragma once

#include <QByteArray>

// What the dock knows of the drag pasteboard (the owner of the drag-and-drop selection): a
// count that grows with every new drag and whether the latest drag carries files. Whether it
// does is only known once the drag source has answered the conversion asked for right after
// the owner changed; answers to earlier requests are dropped.
class DragPasteboard {
public:
    // A new owner took the selection: a new drag. The conversion asked for now is
    // identified by `requestTime`, the time the answer echoes.
    void ownerChanged(unsigned long requestTime);
    // The drag source's answer to the conversion asked for at `requestTime`.
    void answered(unsigned long requestTime, bool hasFiles);

    long changeCount() const { return changeCount_; }
    // The count as of the server time `time` (0: now).
    long changeCountAt(unsigned long time) const;
    bool hasFiles() const { return hasFiles_; }

    // A text/uri-list holds at least one file URL.
    static bool hasFileUrls(const QByteArray& uriList);

private:
    long changeCount_ = 0;
    bool hasFiles_ = false;
    unsigned long ownerTime_ = 0;
    unsigned long pendingTime_ = 0;
    bool pending_ = false;
};
