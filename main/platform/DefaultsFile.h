#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <mutex>
#include <optional>

// The defaults file on disk: reading it, setting a broken one aside, and atomic writes that
// never replace a file someone else changed since we last read or wrote it. Safe to call
// from any thread; calls are serialised.
class DefaultsFile {
public:
    // Told what the file held (nothing if there was no file) as it is replaced; false keeps it.
    using Check = std::function<bool(const std::optional<QByteArray>& replaced)>;
    // Writes `bytes` to `path` atomically, unless `mayReplace` refuses what was there; returns
    // the reason on failure, empty otherwise (a refusal is not a failure).
    using Writer = std::function<QString(const QString& path, const QByteArray& bytes,
                                         const Check& mayReplace)>;

    // A file that could not be read is renamed to "<name>.broken-<time>"; the newest
    // `keptBroken` such copies are kept.
    static constexpr int keptBroken = 3;

    struct Load {
        bool existed = false;
        QVariantMap values;
        QByteArray bytes;
        // Set when the file could not be used: what went wrong and where it went.
        std::optional<QString> problem;
    };

    struct Save {
        enum class Outcome { saved, changedOnDisk, failed };
        Outcome outcome = Outcome::failed;
        // saved: what is on disk now; changedOnDisk: what someone else wrote.
        QByteArray bytes;
        QVariantMap values;
        // failed: why; saved: set when a broken file had to be set aside first.
        std::optional<QString> problem;
    };

    explicit DefaultsFile(QString path, Writer writer = {});

    const QString& path() const { return path_; }
    static QString atomicWrite(const QString& path, const QByteArray& bytes,
                               const Check& mayReplace);

    Load load();
    // Writes `values` unless the file holds something other than `expected` or our own
    // last write; then it reports what is there instead. The `last` save closes the file.
    Save save(const QVariantMap& values, const QByteArray& expected, bool last = false);
    // The file's bytes and values when it reads as a property list dictionary.
    std::optional<std::pair<QByteArray, QVariantMap>> read() const;
    // After this every call does nothing: work queued before the owner went is dropped.
    void close();

private:
    std::optional<QString> setAside(const QString& reason);

    const QString path_;
    const Writer writer_;
    std::mutex mutex_;
    QByteArray lastWritten_;
    bool closed_ = false;
};
