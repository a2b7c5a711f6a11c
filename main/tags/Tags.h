#pragma once

#include "model/Tag.h"
#include "platform/Work.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class Defaults;
class IndexSnapshot;
class QColor;
class QDateTime;
class NotificationCenter;
class SerialQueue;

// Finder tags on files: read from and written to the extended attribute Finder uses (so
// tags show in both programs), mirrored into the attribute Linux file managers show, plus
// the user's own tag names learned along the way and kept in the defaults.
// Main thread only, except the static functions, which touch no state.
class Tags {
public:
    using Tag = ::Tag;
    // Learned tag name → colour number.
    using Learned = QMap<QString, int>;

    static inline const QString attr = QStringLiteral("user.com.apple.metadata:_kMDItemUserTags");
    // Linux file managers read tag names from here, joined by ",".
    static inline const QString xdgAttr = QStringLiteral("user.xdg.tags");
    static inline const QString changed = QStringLiteral("com.mervane.edgeshelf.tagsChanged");
    static inline const QString knownTagsKey = QStringLiteral("knownTags");
    // Root path → when discovery last went over it (see TagDiscovery).
    static inline const QString discoveredKey = QStringLiteral("tagDiscovery");
    // Discovery stops after this many tagged items.
    static constexpr int discoveryLimit = 1500;
    // A file's list holds at most this many tags; a bigger or nested one is not a tag list.
    static constexpr int maxTagsPerFile = 1000;
    // What is learned stays small: at most this many names, each at most this long.
    static constexpr int maxLearned = 500;
    static constexpr int maxNameLength = 255;

    static const QList<Tag>& standard();
    // By colour number 0 to 7.
    static const QStringList& colorNames();

    // `beep` sounds when a tag cannot be written (the workspace's beep).
    Tags(Defaults& defaults, NotificationCenter& notes, std::function<void()> beep);
    ~Tags();
    Tags(const Tags&) = delete;
    Tags& operator=(const Tags&) = delete;

    // The attribute's bytes → tags in stored order; malformed bytes give no tags.
    static QList<Tag> decode(const QByteArray& bytes);
    // Tags → the attribute's bytes (a binary property list); empty if it cannot be built.
    static QByteArray encode(const QList<Tag>& tags);
    // The file managers' comma-separated names; colours from the standard and learned tags.
    static QList<Tag> decodeXdg(const QByteArray& value, const Learned& learned);
    // A file's tags without learning them: safe on any thread.
    static QList<Tag> readFile(const QString& path, const Learned& learned);

    static QString names(const QList<Tag>& tags);
    // The colour of a colour number; clear for numbers outside 1 to 7.
    static QColor nsColor(int color);

    // A file's tags (learning them).
    QList<Tag> read(const QString& path);
    // Replaces a file's tags (an empty list removes them); beeps and returns false on
    // failure, posts `changed` with the path on success.
    bool write(const QString& path, const QList<Tag>& tags);
    // The standard tags, then the learned ones in the localized standard order.
    QList<Tag> known();
    // Remembers non-standard tag names and their colours in the defaults.
    void learn(const QList<Tag>& tags);
    const Learned& learned();
    // Reads the learned names from the defaults again when next needed (after a hand edit).
    void forgetLearned();

    // Looks on the queue for tagged items among what the index listed, and learns their tags
    // here; `now` is when the pass began, remembered per root for the next one.
    void discover(SerialQueue& queue, std::shared_ptr<const IndexSnapshot> list,
                  const QDateTime& now);
    bool isDiscovering() const { return discovery_ != nullptr; }

private:
    Defaults& defaults_;
    NotificationCenter& notes_;
    std::function<void()> beep_;
    std::optional<Learned> learned_;
    // Cancelled when this object goes: the pass stops and its result is dropped.
    WorkRef discovery_;
};
