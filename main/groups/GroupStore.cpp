/*
 * Keeps named groups of paths in memory and stores them in the defaults as one JSON object keyed
 * by id. Loading sorts what it finds: usable groups go to groups_, their further fields to
 * otherFields_, and members it cannot use to unused_ as raw text; save() writes all three back, so
 * data not understood here survives a change. A value that cannot be read as a whole sets
 * unreadable_ and leaves groups_ empty, and changes are then refused because saving would
 * overwrite it. Each change that goes through is saved first and announced after.
 */
#include "groups/GroupStore.h"

#include "model/Paths.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>
#include <QVariant>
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

// A stored group: an object with a name and absolute paths.
std::optional<GroupStore::Group> usable(const QJsonValue& value) {
    // For a value that is no object toObject() gives an empty one, so both reads come out
    // undefined and the check below rejects it.
    const QJsonValue name = value.toObject().value(nameKey);
    const QJsonValue items = value.toObject().value(itemsKey);
    if (!value.isObject() || !name.isString() || !items.isArray())
        return std::nullopt;
    GroupStore::Group group{name.toString(), {}};
    for (const QJsonValue& item : items.toArray()) {
        // One bad entry makes the whole group unusable. Skipping just that entry would lose it
        // from the settings at the next save.
        if (!item.isString() || !item.toString().startsWith('/'))
            return std::nullopt;
        group.items.append(item.toString());
    }
    group.items = deduplicated(group.items);
    return group;
}

// A member of the top object, as written.
struct Member {
    // Still with its quotes and escapes, ready to be written back.
    QByteArray key;
    QByteArray value;
};

qsizetype skipSpace(const QByteArray& s, qsizetype i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r'))
        ++i;
    return i;
}

// Just past the string whose quote is at `i`; -1 when it does not end.
qsizetype stringEnd(const QByteArray& s, qsizetype i) {
    for (++i; i < s.size(); ++i) {
        // The character after a backslash is stepped over, so an escaped quote does not end the
        // string.
        if (s[i] == '\\')
            ++i;
        else if (s[i] == '"')
            return i + 1;
    }
    return -1;
}

// Just past the value starting at `i` (a scalar's trailing space included); -1 when it does
// not end.
qsizetype valueEnd(const QByteArray& s, qsizetype i) {
    // Braces and brackets share one counter; that is enough because the text has already parsed,
    // so they are known to match.
    int depth = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '"') {
            // Strings are jumped over whole, so brackets and commas inside them do not count. At
            // depth 0 the string is the value itself.
            i = stringEnd(s, i);
            if (i < 0 || depth == 0)
                return i;
            continue;
        }
        if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            // A closing bracket at depth 0 belongs to the enclosing object. It ends a scalar, as
            // after the 12 in {"a": 12}, and is left for the caller to see.
            if (depth == 0)
                return i;
            if (--depth == 0)
                return i + 1;
        } else if (c == ',' && depth == 0) {
            return i;
        }
        ++i;
    }
    return -1;
}

// The members of a JSON object in the text that wrote them, so that one can be written back
// byte for byte. Only given text that parsed as an object; absent if it surprises us anyway.
std::optional<std::vector<Member>> members(const QByteArray& s) {
    // A UTF-8 byte order mark takes three bytes before the opening brace.
    qsizetype i = skipSpace(s, s.startsWith("\xEF\xBB\xBF") ? 3 : 0);
    if (i >= s.size() || s[i] != '{')
        return std::nullopt;
    i = skipSpace(s, i + 1);
    std::vector<Member> out;
    if (i < s.size() && s[i] == '}')
        return out;
    // Each turn takes a key, its colon and its value, and goes on only after a comma. The text
    // {"a": [1, 2], "b": 3 } gives "a" with [1, 2] and "b" with 3.
    while (i < s.size() && s[i] == '"') {
        const qsizetype keyEnd = stringEnd(s, i);
        if (keyEnd < 0)
            return std::nullopt;
        const QByteArray key = s.sliced(i, keyEnd - i);
        i = skipSpace(s, keyEnd);
        if (i >= s.size() || s[i] != ':')
            return std::nullopt;
        i = skipSpace(s, i + 1);
        const qsizetype end = valueEnd(s, i);
        if (end < 0)
            return std::nullopt;
        out.push_back({key, s.sliced(i, end - i).trimmed()});
        i = skipSpace(s, end);
        if (i < s.size() && s[i] == '}')
            return out;
        if (i >= s.size() || s[i] != ',')
            return std::nullopt;
        i = skipSpace(s, i + 1);
    }
    return std::nullopt;
}

// Whether one of the stored groups kept unread has this id.
template <typename Unused> bool holds(const std::vector<Unused>& unused, const QString& id) {
    return std::any_of(unused.begin(), unused.end(), [&](const Unused& u) { return u.id == id; });
}

// One JSON value's text read on its own.
QJsonValue parsed(const QByteArray& text) {
    // A JSON document is built around an array or an object, so a bare string or number is wrapped
    // in an array and taken out again.
    return QJsonDocument::fromJson('[' + text + ']').array().at(0);
}

} // namespace

GroupStore::GroupStore(Defaults& defaults, NotificationCenter& notes)
    : defaults_(defaults), notes_(notes) {
    load();
}

std::optional<QString> GroupStore::id(const QString& path) {
    if (!path.startsWith(groupPrefix))
        return std::nullopt;
    // The path group:AB gives AB; group: alone gives an empty id, which is not the same as no id.
    return path.mid(groupPrefix.size());
}

std::optional<GroupStore::Group> GroupStore::group(const QString& id) const {
    const auto it = groups_.find(id);
    if (it == groups_.end())
        return std::nullopt;
    // The caller gets a copy; changing it does not change the store.
    return it->second;
}

QStringList GroupStore::allItems() const {
    QStringList items;
    for (const auto& [id, group] : groups_)
        items += group.items;
    return items;
}

std::optional<QString> GroupStore::create(const QString& name, const QStringList& items) {
    if (refused())
        return std::nullopt;
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    groups_[id] = Group{name, deduplicated(items)};
    save();
    return id;
}

void GroupStore::rename(const QString& id, const QString& name) {
    const QString trimmed = name.trimmed();
    // While the stored groups are unreadable groups_ is empty, so this lookup fails and nothing is
    // written over them.
    const auto it = groups_.find(id);
    if (trimmed.isEmpty() || it == groups_.end() || it->second.name == trimmed)
        return;
    it->second.name = trimmed;
    save();
}

bool GroupStore::add(const QString& id, const QStringList& paths) {
    const auto it = groups_.find(id);
    if (it == groups_.end()) {
        // refused() makes its own report, so the message here is only for a store that could be
        // read but holds this group as raw text. An id unknown to both fails without a report.
        if (!refused() && holds(unused_, id))
            defaults_.report(QStringLiteral("Tenvo Dock did not change the group %1: it cannot "
                                            "read it in its settings file and keeps it as written")
                                 .arg(id));
        return false;
    }
    QStringList items = it->second.items;
    for (const QString& path : paths)
        items.append(normalizePath(path));
    // Paths already in the group keep their place and new ones follow at the end. The result is
    // true even when nothing was new.
    it->second.items = deduplicated(items);
    save();
    return true;
}

void GroupStore::remove(const QString& id, const QString& item) {
    if (refused())
        return;
    // Saved and announced even for a missing group or item.
    if (const auto it = groups_.find(id); it != groups_.end())
        it->second.items.removeAll(item);
    save();
}

void GroupStore::deleteGroup(const QString& id) {
    if (!refused() && groups_.erase(id) > 0) {
        // The further fields are dropped only together with their group.
        otherFields_.erase(id);
        save();
    }
}

// Puts a group in under a given id. emplace() does not overwrite, so an id already in use keeps
// its group and nothing is saved or announced.
void GroupStore::restore(const QString& id, const Group& group) {
    // An id read back meanwhile as an unusable group stays that group.
    if (!refused() && !holds(unused_, id) && groups_.emplace(id, group).second)
        save();
}

QStringList GroupStore::iconItems(const QString& id, int count) const {
    const auto it = groups_.find(id);
    if (it == groups_.end())
        return {};
    // The count is clamped because first() must not be asked for more than the list holds: 4 of 2
    // items gives 2, and a negative count gives none.
    return it->second.items.first(std::clamp(count, 0, int(it->second.items.size())));
}

void GroupStore::load() {
    groups_.clear();
    otherFields_.clear();
    unused_.clear();
    unreadable_.reset();
    // A value that is absent means an empty store, not an unreadable one, so groups can still be
    // created.
    if (const QVariant stored = defaults_.object(key); stored.isValid())
        read(stored);
    QString problem;
    if (unreadable_) {
        problem = QStringLiteral("Tenvo Dock cannot read the groups in its settings file (%1): "
                                 "it shows no groups, and leaves them as they are and changes "
                                 "none until they can be read")
                      .arg(*unreadable_);
    } else if (!unused_.empty()) {
        QStringList ids;
        for (const Unused& u : unused_)
            ids << u.id;
        problem = QStringLiteral("Tenvo Dock cannot read %1 of the groups in its settings file "
                                 "(%2): they are kept there as written")
                      .arg(unused_.size())
                      .arg(ids.join(QStringLiteral(", ")));
    }
    // The same problem is reported once, not at each load. A load without a problem empties said_,
    // so if the problem comes back it is reported again.
    if (problem != said_ && !problem.isEmpty())
        defaults_.report(problem);
    said_ = problem;
}

void GroupStore::read(const QVariant& stored) {
    if (stored.typeId() != QMetaType::QByteArray) {
        unreadable_ = QStringLiteral("they are not stored as data");
        return;
    }
    const QByteArray data = stored.toByteArray();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError) {
        unreadable_ = QStringLiteral("they are not JSON: %1").arg(error.errorString());
        return;
    }
    // A parsed object holds each key once and not the text it came from, so members() goes through
    // the bytes itself. The parse before it ensures that they are well-formed, which members()
    // relies on.
    const std::optional<std::vector<Member>> found = doc.isObject() ? members(data) : std::nullopt;
    if (!found) {
        unreadable_ = QStringLiteral("their JSON is not an object");
        return;
    }
    for (const Member& m : *found) {
        // Parsing the key resolves its escapes, so two spellings of the same id count as repeated.
        const QString id = parsed(m.key).toString();
        const QJsonValue value = parsed(m.value);
        std::optional<Group> group = usable(value);
        // A repeated id is kept as written: which one another reader takes is not ours to say.
        const bool repeated = groups_.contains(id) || holds(unused_, id);
        // If an id comes twice and both groups are usable, the first goes to groups_ and can be
        // changed, while the second is only carried along.
        if (!group || repeated) {
            unused_.push_back({id, m.key, m.value});
            continue;
        }
        // What is left without the name and the items are fields this code does not use; save()
        // puts them back.
        QJsonObject others = value.toObject();
        others.remove(nameKey);
        others.remove(itemsKey);
        if (!others.isEmpty())
            otherFields_.emplace(id, others);
        groups_.emplace(id, std::move(*group));
    }
}

// Asked before a change is made. A true answer has also been reported to the user, so a caller
// should ask once for each change and just return.
bool GroupStore::refused() {
    if (!unreadable_)
        return false;
    defaults_.report(QStringLiteral("Tenvo Dock did not change the groups: it cannot read them "
                                    "in its settings file (%1) and leaves them as they are")
                         .arg(*unreadable_));
    return true;
}

void GroupStore::save() {
    QJsonObject root;
    for (const auto& [id, group] : groups_) {
        // Starts from the further fields kept at loading. The name and items were removed from
        // those, so the inserts below cannot clash with them.
        QJsonObject stored = otherFields_.count(id) ? otherFields_.at(id) : QJsonObject();
        stored.insert(nameKey, group.name);
        stored.insert(itemsKey, QJsonArray::fromStringList(group.items));
        root.insert(id, stored);
    }
    QByteArray data = QJsonDocument(root).toJson(QJsonDocument::Compact);
    // The raw members follow the groups in their old order, so while both copies of a repeated id
    // are there the next load takes the same one as usable.
    for (const Unused& u : unused_) {
        // Takes off the closing brace, adds the member and closes again. If only the opening brace
        // is left there is nothing to separate, so no comma: {} becomes {"A":5} and then
        // {"A":5,"B":7}.
        data.chop(1);
        if (data.size() > 1)
            data += ',';
        data += u.keyText + ':' + u.valueText + '}';
    }
    defaults_.set(key, data);
    // Posted last, so whoever reacts by asking this store finds the change already made.
    notes_.post(changed);
}
