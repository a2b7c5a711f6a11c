#include "groups/GroupStore.h"

#include "model/Paths.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <algorithm>

namespace {

const QString groupPrefix = QStringLiteral("group:");
const QString nameKey = QStringLiteral("name");
const QString itemsKey = QStringLiteral("items");

// First occurrences of the non-empty strings, in order.
QStringList deduplicated(const QStringList& items) {
    QStringList out;
    for (const QString& item : items)
        if (!item.isEmpty() && !out.contains(item))
            out.append(item);
    return out;
}

// The whole map, or nothing when any part of the data is not what we write.
std::optional<std::map<QString, GroupStore::Group>> decode(const QByteArray& data) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    std::map<QString, GroupStore::Group> groups;
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        const QJsonValue name = entry.value(nameKey);
        const QJsonValue items = entry.value(itemsKey);
        if (!it.value().isObject() || !name.isString() || !items.isArray())
            return std::nullopt;
        GroupStore::Group group{name.toString(), {}};
        for (const QJsonValue& item : items.toArray()) {
            if (!item.isString())
                return std::nullopt;
            group.items.append(item.toString());
        }
        groups.emplace(it.key(), std::move(group));
    }
    return groups;
}

QByteArray encode(const std::map<QString, GroupStore::Group>& groups) {
    QJsonObject root;
    for (const auto& [id, group] : groups)
        root.insert(id, QJsonObject{{nameKey, group.name},
                                    {itemsKey, QJsonArray::fromStringList(group.items)}});
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

} // namespace

GroupStore::GroupStore(Defaults& defaults, NotificationCenter& notes)
    : defaults_(defaults), notes_(notes) {
    load();
}

std::optional<QString> GroupStore::id(const QString& path) {
    if (!path.startsWith(groupPrefix))
        return std::nullopt;
    return path.mid(groupPrefix.size());
}

std::optional<GroupStore::Group> GroupStore::group(const QString& id) const {
    const auto it = groups_.find(id);
    if (it == groups_.end())
        return std::nullopt;
    return it->second;
}

QStringList GroupStore::allItems() const {
    QStringList items;
    for (const auto& [id, group] : groups_)
        items += group.items;
    return items;
}

QString GroupStore::create(const QString& name, const QStringList& items) {
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    groups_[id] = Group{name, deduplicated(items)};
    save();
    return id;
}

void GroupStore::rename(const QString& id, const QString& name) {
    const QString trimmed = name.trimmed();
    const auto it = groups_.find(id);
    if (trimmed.isEmpty() || it == groups_.end() || it->second.name == trimmed)
        return;
    it->second.name = trimmed;
    save();
}

void GroupStore::add(const QString& id, const QStringList& paths) {
    const auto it = groups_.find(id);
    if (it == groups_.end())
        return;
    QStringList items = it->second.items;
    for (const QString& path : paths)
        items.append(normalizePath(path));
    it->second.items = deduplicated(items);
    save();
}

void GroupStore::remove(const QString& id, const QString& item) {
    // Saved and announced even for a missing group or item.
    if (const auto it = groups_.find(id); it != groups_.end())
        it->second.items.removeAll(item);
    save();
}

void GroupStore::deleteGroup(const QString& id) {
    if (groups_.erase(id) > 0)
        save();
}

void GroupStore::restore(const QString& id, const Group& group) {
    if (groups_.emplace(id, group).second)
        save();
}

QStringList GroupStore::iconItems(const QString& id, int count) const {
    const auto it = groups_.find(id);
    if (it == groups_.end())
        return {};
    return it->second.items.first(std::clamp(count, 0, int(it->second.items.size())));
}

void GroupStore::load() {
    // Data we cannot read leaves the store empty; the stored value stays until the next save.
    groups_.clear();
    if (const auto data = defaults_.dataForKey(key))
        if (auto groups = decode(*data))
            groups_ = std::move(*groups);
}

void GroupStore::save() {
    defaults_.set(key, encode(groups_));
    notes_.post(changed);
}
