#pragma once

#include "model/FileManagerTexts.h"
#include "platform/Workspace.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// What the file menus hold, without the widgets: the items of the menu for one item and for
// several, and the entries of the Open With submenu.
class FileMenuItems {
public:
    enum class Action {
        open,
        closeWindow,
        openWith,
        quickLook,
        reveal,
        copyPath,
        share,
        tags,
        separator,
        keep,
    };
    struct Item {
        Action action;
        QString title;
        bool enabled = true;
        // What the action works on, in order.
        QStringList paths;
        // A theme icon's name; empty for none.
        QString icon = {};
        // Where in `paths` Quick Look starts.
        int start = 0;
        bool operator==(const Item&) const = default;
    };
    // What the menu of one item depends on.
    struct One {
        QString path;
        bool isFolder = false;
        bool kept = false;
        bool exists = false;
        // The file manager shows the folder in a window that can be closed.
        bool closable = false;
        // Some application can open the file.
        bool openWith = false;
        bool quickLook = false;
        // The file manager's name; empty when none is set up.
        QString fileManager = {};
    };
    // What the menu of several items depends on.
    struct Many {
        QStringList paths;
        QSet<QString> kept;
        // The paths that are not browsable folders, in order.
        QStringList files;
        bool quickLook = false;
        QString fileManager = {};
        // The item the menu was opened on.
        QString current = {};
    };
    // One entry of the Open With submenu.
    struct OpenWith {
        Workspace::App app;
        QString title;
    };

    // The submenu holds at most this many applications.
    static constexpr int openWithLimit = 15;

    static std::vector<Item> forOne(const One& one);
    static std::vector<Item> forMany(const Many& many);
    // The default application first with " (default)" (when there is one), then the others in the
    // given order, each once, at most openWithLimit in all. A separator follows the first when
    // there are two or more.
    static std::vector<OpenWith> openWith(const std::vector<Workspace::App>& apps,
                                          const std::optional<Workspace::App>& defaultApp);
    // Copied paths as text: one a line, without a line feed after the last.
    static QString pathsText(const QStringList& paths);
};
