/*
 * Keeps tags in two extended attributes of a file and remembers the non-standard names it meets.
 * readFile() prefers the property list, which carries colours, and turns to the comma-separated
 * names only when the first attribute is absent; write() sets or removes both. read(), write() and
 * discover() pass their tags to learn(), which updates learned_ and saves it to the defaults when
 * something changed, and known() lists the result after the standard tags. learned_ is loaded on
 * first need and belongs to the main thread, so the work on the queue gets its own copy.
 */
#include "tags/Tags.h"

#include "platform/Defaults.h"
#include "platform/LocalPath.h"
#include "platform/NameOrder.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "platform/SerialQueue.h"
#include "platform/Trace.h"
#include "tags/TagDiscovery.h"

#include <QColor>
#include <QDateTime>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string_view>
#include <sys/xattr.h>

namespace {

// A decimal integer with an optional sign and nothing else; out of range is no number.
std::optional<int> strictInt(const QString& text) {
    QByteArray digits = text.toUtf8();
    if (digits.startsWith('+'))
        digits.remove(0, 1);
    if (digits.isEmpty() || digits.startsWith('+'))
        return std::nullopt;
    int value = 0;
    const char* end = digits.constData() + digits.size();
    // from_chars takes a minus but no plus, so one plus is removed beforehand. It stops at the
    // first character that does not fit, so "6" and "+6" give 6 while "6 " fails, as ptr falls
    // short of end.
    const auto [ptr, ec] = std::from_chars(digits.constData(), end, value);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::optional<int> standardColor(const QString& name) {
    for (const Tag& t : Tags::standard())
        if (t.name == name)
            return t.color;
    return std::nullopt;
}

bool isStandard(const QString& name) {
    return standardColor(name).has_value();
}

// The attribute's bytes; absent when the file has no such attribute, empty when it cannot
// be read.
std::optional<QByteArray> getAttribute(const QByteArray& path, const QString& name) {
    const QByteArray key = name.toUtf8();
    // With a size of 0 the call only reports the length, which sizes the buffer for the second
    // call. An attribute that grew in between no longer fits; the second call then fails and the
    // result is empty.
    const ssize_t size = ::getxattr(path.constData(), key.constData(), nullptr, 0);
    // Only ENODATA counts as absent and lets readFile() go on to the other attribute; a different
    // error, such as a missing file, ends its search with an empty value.
    if (size < 0)
        return errno == ENODATA ? std::nullopt : std::optional<QByteArray>(QByteArray());
    QByteArray bytes(qsizetype(size), '\0');
    const ssize_t got = ::getxattr(path.constData(), key.constData(), bytes.data(), bytes.size());
    bytes.truncate(got < 0 ? 0 : qsizetype(got));
    return bytes;
}

bool setAttribute(const QByteArray& path, const QString& name, const QByteArray& value) {
    return ::setxattr(path.constData(), name.toUtf8().constData(), value.constData(),
                      size_t(value.size()), 0) == 0;
}

// Removing an attribute the file does not have is no failure.
bool removeAttribute(const QByteArray& path, const QString& name) {
    return ::removexattr(path.constData(), name.toUtf8().constData()) == 0 || errno == ENODATA;
}

} // namespace

const QList<Tag>& Tags::standard() {
    // known() puts these first in this order, and TagMenu counts them to place its separator.
    static const QList<Tag> tags{{"Red", 6},  {"Orange", 7}, {"Yellow", 5}, {"Green", 2},
                                 {"Blue", 4}, {"Purple", 3}, {"Gray", 1}};
    return tags;
}

const QStringList& Tags::colorNames() {
    static const QStringList names{"None", "Gray",   "Green", "Purple",
                                   "Blue", "Yellow", "Red",   "Orange"};
    return names;
}

Tags::Tags(Defaults& defaults, NotificationCenter& notes, std::function<void()> beep)
    : defaults_(defaults), notes_(notes), beep_(std::move(beep)) {}

Tags::~Tags() {
    // The pass carries this object's address for its continuation, which must not run once the
    // object has gone.
    cancelWork(discovery_);
}

QList<Tag> Tags::decode(const QByteArray& bytes) {
    // A list of strings is one level deep; anything else is refused before the parser sees it.
    if (!PropertyList::withinLimits(bytes, 1, maxTagsPerFile + 1))
        return {};
    const std::optional<QVariant> root = PropertyList::parse(bytes);
    if (!root || root->typeId() != QMetaType::QVariantList)
        return {};
    const QVariantList items = root->toList();
    QList<Tag> tags;
    for (const QVariant& item : items) {
        // One item that is not a string refuses the whole list, not just that item.
        if (item.typeId() != QMetaType::QString)
            return {};
        const QString s = item.toString();
        // "Work\n3" gives Work with colour 3. Without a line feed the name decides: "Red" gets 6,
        // "Work" gets 0. Text that strictInt() refuses gives 0 too, but a number beyond 7 is kept
        // as it is.
        const qsizetype lf = s.indexOf(QLatin1Char('\n'));
        Tag tag;
        tag.name = lf < 0 ? s : s.left(lf);
        tag.color = lf < 0 ? standardColor(s).value_or(0) : strictInt(s.mid(lf + 1)).value_or(0);
        if (!tag.name.isEmpty())
            tags.append(tag);
    }
    return tags;
}

QByteArray Tags::encode(const QList<Tag>& tags) {
    QVariantList strings;
    for (const Tag& t : tags)
        strings.append(t.name + QLatin1Char('\n') + QString::number(t.color));
    return PropertyList::toBinary(strings);
}

QList<Tag> Tags::decodeXdg(const QByteArray& value, const Learned& learned) {
    QList<Tag> tags;
    for (const QString& part : QString::fromUtf8(value).split(QLatin1Char(','))) {
        const QString name = part.trimmed();
        // Blank parts are skipped and names past the limit dropped, so "Work, ,Red" gives two
        // tags. Standard colours come before learned ones, and an unknown name gets 0.
        if (!name.isEmpty() && tags.size() < maxTagsPerFile)
            tags.append({name, standardColor(name).value_or(learned.value(name, 0))});
    }
    return tags;
}

QList<Tag> Tags::readFile(const QString& path, const Learned& learned) {
    const QByteArray file = LocalPath::bytes(path);
    // An attribute that is present settles the matter even if it decodes to no tags.
    if (const auto bytes = getAttribute(file, attr))
        return decode(*bytes);
    if (const auto value = getAttribute(file, xdgAttr))
        return decodeXdg(*value, learned);
    return {};
}

QString Tags::names(const QList<Tag>& tags) {
    QStringList list;
    for (const Tag& t : tags)
        list.append(t.name);
    return list.join(QStringLiteral(", "));
}

QColor Tags::nsColor(int color) {
    // The system colours of the light appearance.
    switch (color) {
    case 1:
        return QColor(0x8e, 0x8e, 0x93);
    case 2:
        return QColor(0x34, 0xc7, 0x59);
    case 3:
        return QColor(0xaf, 0x52, 0xde);
    case 4:
        return QColor(0x00, 0x7a, 0xff);
    case 5:
        return QColor(0xff, 0xcc, 0x00);
    case 6:
        return QColor(0xff, 0x3b, 0x30);
    case 7:
        return QColor(0xff, 0x95, 0x00);
    default:
        return QColor(Qt::transparent);
    }
}

QList<Tag> Tags::read(const QString& path) {
    const QList<Tag> tags = readFile(path, learned());
    learn(tags);
    return tags;
}

bool Tags::write(const QString& path, const QList<Tag>& tags) {
    const QByteArray file = LocalPath::bytes(path);
    bool ok = false;
    if (tags.isEmpty()) {
        // Both must go: with only the first removed, readFile() would fall back on the second and
        // the names would return.
        ok = removeAttribute(file, attr) && removeAttribute(file, xdgAttr);
    } else {
        const QByteArray bytes = encode(tags);
        if (bytes.isEmpty())
            return false;
        QStringList xdgNames;
        for (const Tag& t : tags)
            xdgNames.append(t.name);
        ok = setAttribute(file, attr, bytes) &&
             setAttribute(file, xdgAttr, xdgNames.join(QLatin1Char(',')).toUtf8());
    }
    if (!ok) {
        beep_();
        return false;
    }
    // Learned before the post, so a listener that asks known() finds the new names.
    learn(tags);
    notes_.post(changed, path);
    return true;
}

void Tags::forgetLearned() {
    learned_.reset();
}

const Tags::Learned& Tags::learned() {
    if (!learned_) {
        learned_.emplace();
        const QVariantMap stored = defaults_.dictionaryForKey(knownTagsKey).value_or(QVariantMap());
        // One value that is no integer leaves the whole stored map unused, and learned_ starts
        // empty.
        const bool valid = std::all_of(stored.begin(), stored.end(), PropertyList::isInteger);
        for (auto it = stored.begin(); valid && it != stored.end(); ++it)
            if (!isStandard(it.key())) // a hand edit must not list a standard tag twice
                learned_->insert(it.key(), int(it.value().toLongLong()));
    }
    return *learned_;
}

void Tags::learn(const QList<Tag>& tags) {
    // Called for its effect: it fills learned_, which is dereferenced below.
    learned();
    bool changedAny = false;
    for (const Tag& t : tags) {
        if (isStandard(t.name) || t.name.size() > maxNameLength)
            continue;
        auto it = learned_->find(t.name);
        // At the limit new names are passed over, but a name already learned can still change its
        // colour.
        if (it == learned_->end() && learned_->size() >= maxLearned)
            continue;
        // Only a real change sets changedAny, so rereading the same tags does not write the
        // defaults.
        if (it == learned_->end() || *it != t.color) {
            learned_->insert(t.name, t.color);
            changedAny = true;
        }
    }
    if (!changedAny)
        return;
    QVariantMap stored;
    for (auto it = learned_->begin(); it != learned_->end(); ++it)
        stored.insert(it.key(), qlonglong(it.value()));
    defaults_.set(knownTagsKey, stored);
}

QList<Tag> Tags::known() {
    QList<Tag> tags = standard();
    QStringList names = learned().keys();
    const NameOrder& order = NameOrder::forThisThread();
    std::stable_sort(names.begin(), names.end(),
                     [&](const QString& a, const QString& b) { return order.compare(a, b) < 0; });
    for (const QString& name : names)
        tags.append({name, learned_->value(name)});
    return tags;
}

void Tags::discover(SerialQueue& queue, std::shared_ptr<const IndexSnapshot> list,
                    const QDateTime& now) {
    TagDiscovery::Marks since;
    const QVariantMap stored = defaults_.dictionaryForKey(discoveredKey).value_or(QVariantMap());
    for (auto it = stored.begin(); it != stored.end(); ++it)
        // A date to come proves nothing: the time of day was set back since.
        if (it.value().typeId() == QMetaType::QDateTime && it.value().toDateTime() <= now)
            since.insert(it.key(), it.value().toDateTime());
    cancelWork(discovery_);
    // The queue's part works on copies taken here, because learned_ may not be read off the main
    // thread; `this` is only handed on to the continuation, which does touch the members.
    discovery_ = queue.run([this, list = std::move(list), since, now, learned = learned()](
                               const SerialQueue::Stopped& stopped) -> SerialQueue::Continuation {
        std::optional<TagDiscovery::Result> result =
            TagDiscovery::run(*list, since, learned, discoveryLimit, stopped);
        // Without a result there is nothing to learn, and the stored marks stay unchanged.
        if (!result)
            return {};
        return [this, result = std::move(*result), since, now] {
            discovery_.reset();
            if (Trace::enabled())
                Trace::line(qPrintable(QStringLiteral("tag discovery: %1 items read, %2 tags found")
                                           .arg(result.read)
                                           .arg(result.found.size())));
            learn(result.found);
            // Nothing read over the same roots: the marks stand as they are.
            if (result.read == 0 && QSet<QString>(result.roots.begin(), result.roots.end()) ==
                                        QSet<QString>(since.keyBegin(), since.keyEnd()))
                return;
            // A second early, as whole seconds (what tools that read the file expect): a
            // change in the moment the pass began may bear an earlier time.
            const QDateTime mark = QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch() - 1);
            // With now at 12:00:05.7 the mark is 12:00:04. The map is built anew, so a root
            // missing from result.roots loses its mark.
            QVariantMap marks;
            for (const QString& root : result.roots)
                marks.insert(root, mark);
            defaults_.set(discoveredKey, marks);
        };
    });
}
