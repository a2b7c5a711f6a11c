#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

class Defaults;
class NotificationCenter;
class QVariant;

// The user's named groups of paths, kept in the defaults as JSON. Every change is saved at
// once and announced with `changed`. A stored group that cannot be used is written back as it
// was; stored groups that cannot be read at all are left as they are and no change is made
// until they can be. Either is said once through the defaults' problem handler.
class GroupStore {
public:
    struct Group {
        QString name;
        // Display order; absolute paths, no duplicates.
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

    // Returns the new group's id; absent when the stored groups cannot be read (said).
    std::optional<QString> create(const QString& name, const QStringList& items);
    void rename(const QString& id, const QString& name);
    // False when the paths did not go in: no such group, or one kept unread (said).
    bool add(const QString& id, const QStringList& paths);
    void remove(const QString& id, const QString& item);
    void deleteGroup(const QString& id);
    // Puts a group deleted a moment ago back under its id; nothing when the id is taken.
    void restore(const QString& id, const Group& group);
    // The first `count` items, whose icons the group's tile draws.
    QStringList iconItems(const QString& id, int count) const;

    // Reads the groups again (after the defaults file was edited).
    void load();

private:
    // A stored member that is not a usable group: its key and value as written.
    struct Unused {
        QString id;
        QByteArray keyText;
        QByteArray valueText;
    };
    void read(const QVariant& stored);
    // True, and said, when the stored groups cannot be read: a save would write over them.
    bool refused();
    void save();

    Defaults& defaults_;
    NotificationCenter& notes_;
    std::map<QString, Group> groups_;
    // What else a group's stored object holds (another version's fields), written back.
    std::map<QString, QJsonObject> otherFields_;
    std::vector<Unused> unused_;
    // Why the stored value cannot be read at all; it is then never written.
    std::optional<QString> unreadable_;
    // The last problem said, so that reading the same value again says nothing.
    QString said_;
};
