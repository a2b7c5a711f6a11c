#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <optional>

class Defaults;
class NotificationCenter;

// The user's named groups of paths, kept in the defaults as JSON. Every change is saved at
// once and announced with `changed`.
class GroupStore {
public:
    struct Group {
        QString name;
        // Display order; no duplicates, no empty strings.
        QStringList items;
        bool operator==(const Group&) const = default;
    };

    static inline const QString key = QStringLiteral("groups");
    // Posted (without a path) after every save.
    static inline const QString changed = QStringLiteral("com.mervane.edgeshelf.groupsChanged");

    GroupStore(Defaults& defaults, NotificationCenter& notes);

    // The id of a dock entry "group:<id>" (possibly empty); absent for any other path.
    static std::optional<QString> id(const QString& path);

    const std::map<QString, Group>& groups() const { return groups_; }
    std::optional<Group> group(const QString& id) const;
    // The items of all groups, group after group.
    QStringList allItems() const;

    // Returns the new group's id.
    QString create(const QString& name, const QStringList& items);
    void rename(const QString& id, const QString& name);
    void add(const QString& id, const QStringList& paths);
    void remove(const QString& id, const QString& item);
    void deleteGroup(const QString& id);
    // Puts a group deleted a moment ago back under its id; nothing when the id is taken.
    void restore(const QString& id, const Group& group);
    // The first `count` items, whose icons the group's tile draws.
    QStringList iconItems(const QString& id, int count) const;

    // Reads the groups again (after the defaults file was edited).
    void load();

private:
    void save();

    Defaults& defaults_;
    NotificationCenter& notes_;
    std::map<QString, Group> groups_;
};
