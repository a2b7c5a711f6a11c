#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class QMenu;
class QWidget;

// Opening files and the context menus for them, as the browser's columns use them.
class FileActionsPort {
public:
    virtual ~FileActionsPort() = default;
    // Opens a file with its application, a folder in the file manager.
    virtual void open(const QString& path) = 0;
    // Shows the item in its folder in the file manager.
    virtual void reveal(const QString& path) = 0;
    // The menu for one item; `kept` when the dock keeps it.
    virtual std::unique_ptr<QMenu> menu(const QString& path, bool isFolder, bool kept,
                                        QWidget* anchor) = 0;
    // The menu for several selected items.
    virtual std::unique_ptr<QMenu> menu(const QStringList& paths, const QSet<QString>& kept,
                                        QWidget* anchor) = 0;
};
