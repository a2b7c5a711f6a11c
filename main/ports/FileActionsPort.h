#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QMenu;
class QWidget;

// Opening and revealing files and the context menus for them, as the dock's tiles, the
// browser's columns and the preview use them. Main thread.
class FileActionsPort {
public:
    virtual ~FileActionsPort() = default;
    // Opens a file with its application, a folder in the file manager; a missing path beeps.
    virtual void open(const QString& path) = 0;
    // Shows the path selected in a file manager window.
    virtual void reveal(const QString& path) = 0;
    // The menu for one item; `kept` when the dock keeps it.
    virtual std::unique_ptr<QMenu> menu(const QString& path, bool isFolder, bool kept,
                                        QWidget* anchor) = 0;
    // The menu for several selected items.
    virtual std::unique_ptr<QMenu> menu(const QStringList& paths, const QSet<QString>& kept,
                                        QWidget* anchor) = 0;
    // The Share menu for the files, owned by `parent` (by the caller without one).
    virtual QMenu* shareMenu(const QStringList& paths, QWidget* parent) = 0;

    // What the actions ask of the dock, which sets them when it starts.
    // Called just before an action hands the user over to another application.
    std::function<void()> willLeave;
    // Whether the file manager shows the folder in a window that can be closed.
    std::function<bool(const QString& path)> isOpenInFinder;
    // Closes the file manager's windows on the folder.
    std::function<void(const QString& path)> closeInFinder;
};
