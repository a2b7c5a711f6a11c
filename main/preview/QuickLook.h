#pragma once

#include "platform/Work.h"

#include <QStringList>
#include <functional>
#include <utility>

class SerialQueue;

// What the full-screen viewer shows: a list of files and the one to start at. One file comes
// with the other files of its folder, so the arrow keys page through the folder; a selection
// comes as it is.
class QuickLook {
public:
    explicit QuickLook(SerialQueue& listing);
    ~QuickLook();
    QuickLook(const QuickLook&) = delete;
    QuickLook& operator=(const QuickLook&) = delete;

    // Lists the file's folder off the main thread, then opens the viewer on the file.
    void show(const QString& path);
    // Opens the viewer on these at `start` (clamped into them); nothing for none.
    void show(const QStringList& files, int start);

    int count() const { return int(items_.size()); }
    // The item at `i`, clamped into the list; empty when there are none.
    QString itemAt(int i) const;
    int index() const { return index_; }

    // The files of the folder in listing order, folders left out, with `path` in front when
    // the listing lacks it (an unreadable folder gives just the file); and the file's index.
    static std::pair<QStringList, int> siblings(const QString& path);

    // Shows the viewer over the items, starting at index().
    std::function<void()> onOpen;

private:
    void open(QStringList items, int index);
    SerialQueue& listing_;
    WorkRef listingWork_;
    QStringList items_;
    int index_ = 0;
};
