#pragma once

#include "platform/Work.h"

#include <QIcon>
#include <QString>
#include <functional>
#include <map>
#include <optional>

class SerialQueue;

// Icons for browser rows. A file with an extension gets its type's icon, one per type for
// the whole program, so a folder of thousands of files loads a handful of icons; folders,
// packages and files without an extension get the file's own. A folder's custom icon and an
// application bundle's own are looked up on `queue` the first time a row shows them: the row
// shows the plain icon until then, and `changed` is called when one arrives.
class RowIcons {
public:
    RowIcons(SerialQueue& queue, std::function<void()> changed);
    ~RowIcons();
    RowIcons(const RowIcons&) = delete;
    RowIcons& operator=(const RowIcons&) = delete;

    QIcon icon(const QString& path, bool isFolder);
    // Custom icons are looked up again as rows next show them (the user may have changed
    // them); the known ones stay shown meanwhile.
    void refreshOwn();

private:
    struct Own {
        std::optional<QIcon> icon;
        bool fresh = false;
        WorkRef work;
    };
    // The item's custom icon, else its plain one.
    QIcon own(const QString& path, bool package);

    SerialQueue& queue_;
    const std::function<void()> changed_;
    std::map<QString, QIcon> byType_;
    std::map<QString, Own> own_;
};
