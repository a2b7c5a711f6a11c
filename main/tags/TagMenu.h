#pragma once

#include "model/Tag.h"

#include <QStringList>
#include <functional>
#include <optional>

class QMenu;
class QWidget;
class Tags;

// The Tags submenu of the file menus: the known tags with their state over the chosen
// items, "New Tag…" and "Remove All Tags". A cheap value: menu items keep their own copy.
class TagMenu {
public:
    // Asks the user for a new tag given the dialog's message; absent when cancelled.
    using Ask = std::function<std::optional<Tag>(const QString& message)>;
    enum class State { off, on, mixed };
    // The dynamic property of a tag item that holds its State as an int.
    static constexpr const char* stateProperty = "tagState";

    explicit TagMenu(Tags& tags, Ask ask = {});

    // A new menu for these items, owned by parent (or by the caller without one).
    QMenu* menu(const QStringList& paths, QWidget* parent = nullptr) const;
    // Asks for a new tag and gives it to every item, each exactly once.
    void newTag(const QStringList& paths) const;

private:
    Tags* tags_;
    Ask ask_;
};
