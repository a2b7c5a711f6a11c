/*
 * Keeps a dictionary of settings in one property list file. Loading parses the file or moves an
 * unusable one aside; saving first compares the disk with the bytes the caller expects and with
 * lastWritten_, then hands the new bytes to the writer together with a check. That check is how
 * the writer tells save what was really replaced, and a mismatch sends save round once more. The
 * mutex guards lastWritten_ and closed_, which load, save and close share.
 */
#include "platform/DefaultsFile.h"

#include "platform/LocalPath.h"
#include "platform/PropertyList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// errno is taken straight after the failed open, before another call can change it; zero there
// gives the message about a file that is not regular.
std::optional<QByteArray> readBytes(const QString& path, QString* error = nullptr) {
    const std::unique_ptr<QFile> f = LocalPath::openForReading(path);
    if (!f) {
        if (error)
            *error = errno ? QString::fromLocal8Bit(std::strerror(errno))
                           : QStringLiteral("it is not a regular file");
        return std::nullopt;
    }
    return f->readAll();
}

// A well-formed property list whose root is an array, string or number is refused as well: only a
// dictionary can hold settings.
std::optional<QVariantMap> parseDictionary(const QByteArray& bytes) {
    const std::optional<QVariant> v = PropertyList::parse(bytes);
    if (!v || v->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return v->toMap();
}

} // namespace

// An empty writer means atomicWrite. A replacement must call mayReplace with what it found, since
// save learns of a foreign edit during the write by no other way.
DefaultsFile::DefaultsFile(QString path, Writer writer)
    : path_(std::move(path)), writer_(writer ? std::move(writer) : atomicWrite) {}

QString DefaultsFile::atomicWrite(const QString& path, const QByteArray& bytes,
                                  const Check& mayReplace) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot create the folder %1").arg(folder);
    const QByteArray target = QFile::encodeName(path);
    // The temporary lies next to the target because a rename works only within one file system;
    // mkstemp fills in the six X's.
    QByteArray temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    // The error comes in as an argument, so close and unlink cannot overwrite errno before it is
    // turned into text.
    const auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temp.constData());
        return QString::fromLocal8Bit(std::strerror(error));
    };
    // mkstemp creates the file readable by its owner alone, so the old file's permissions are
    // carried over; a first write gets 0644.
    struct stat old {};
    const mode_t mode = ::stat(target.constData(), &old) == 0
                            ? old.st_mode & 07777
                            : S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;
    if (::fchmod(fd, mode) != 0)
        return fail(errno);
    // write may take only part of the bytes, so the loop goes on from `done`. An interrupted call
    // is repeated, and one that writes nothing is reported as a full disk rather than tried for
    // ever.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n < 0 ? errno : ENOSPC);
        done += n;
    }
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (::fsync(fd) != 0)
        return fail(errno);
    // Swapped in at once, then the file we replaced is looked at: an edit saved during our
    // write is swapped back rather than lost. Where swapping is not supported, the file is
    // looked at just before the rename instead.
    const auto move = [&](unsigned flags) {
        return ::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), flags) == 0;
    };
    if (move(RENAME_EXCHANGE)) {
        // After the exchange the temporary's name holds the old file, so that is the one to read.
        // Whichever file ends up under that name, the old one or our refused one, is unlinked
        // below.
        if (!mayReplace(readBytes(QFile::decodeName(temp))))
            move(RENAME_EXCHANGE);
    } else if (errno == ENOENT) {
        // Nothing to lose: ours goes in, unless a file appeared meanwhile.
        if (!move(RENAME_NOREPLACE)) {
            if (errno != EEXIST)
                return fail(errno);
            // A file appeared between the two calls. It stays, ours is dropped, and the check is
            // called only so that the caller hears of it.
            mayReplace(readBytes(path));
        }
    } else if (errno == EINVAL || errno == ENOSYS) {
        // A refusal skips the rename and still counts as success here; the caller knows of it from
        // its own check.
        if (mayReplace(readBytes(path)) && !move(0))
            return fail(errno);
    } else {
        return fail(errno);
    }
    ::unlink(temp.constData());
    ::close(fd);
    // The rename itself is durable once the folder is synced.
    if (const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

DefaultsFile::Load DefaultsFile::load() {
    std::lock_guard lock(mutex_);
    Load out;
    // A missing file is a normal first start: `existed` stays false and no problem is reported.
    if (!QFileInfo::exists(path_))
        return out;
    out.existed = true;
    QString error;
    const std::optional<QByteArray> bytes = readBytes(path_, &error);
    if (bytes) {
        if (auto values = parseDictionary(*bytes)) {
            out.values = *values;
            out.bytes = *bytes;
            // What was loaded counts as our own last write, so a later save may replace it.
            lastWritten_ = *bytes;
            return out;
        }
        error = QStringLiteral("it is not a property list of settings");
    }
    out.problem = setAside(error);
    return out;
}

DefaultsFile::Save DefaultsFile::save(const QVariantMap& values, const QByteArray& expected,
                                      bool last) {
    std::lock_guard lock(mutex_);
    Save out;
    if (closed_ && !last)
        return out;
    // A `last` save goes through even on a closed file, and it closes the file whether or not the
    // write succeeds.
    closed_ = closed_ || last;
    const QByteArray bytes = PropertyList::toXml(values);
    // A second pass only follows an edit that landed during the write; it then finds it.
    for (int pass = 0; pass < 2; ++pass) {
        std::optional<QByteArray> disk = readBytes(path_);
        // A missing file compares as empty bytes here, while `disk` still tells it from a file
        // that is present but empty.
        const QByteArray onDisk = disk.value_or(QByteArray());
        // With `expected` A and lastWritten_ B, a disk holding A or B may be overwritten; C is
        // reported to the caller if it parses and set aside if it does not.
        if (onDisk != expected && onDisk != lastWritten_) {
            if (auto theirs = parseDictionary(onDisk)) {
                out.outcome = Save::Outcome::changedOnDisk;
                out.bytes = onDisk;
                out.values = *theirs;
                return out;
            }
            // Someone left a file we cannot read: keep it for them instead of writing over it.
            if (disk) {
                out.problem = setAside(QStringLiteral("it is not a property list of settings"));
                // Reading again brings `disk` up to date: normally nothing is left and the check
                // below expects no file. If something is still there, because the move failed or a
                // new file came, the save ends as failed with the problem text.
                if ((disk = readBytes(path_)))
                    return out;
            }
        }
        // Starts true because atomicWrite does not call the check when it puts a file where none
        // was.
        bool unchanged = true;
        const auto mayReplace = [&](const std::optional<QByteArray>& replaced) {
            unchanged = replaced == disk;
            return unchanged;
        };
        if (const QString error = writer_(path_, bytes, mayReplace); !error.isEmpty()) {
            out.problem = error;
            return out;
        }
        if (!unchanged)
            continue;
        lastWritten_ = bytes;
        out.outcome = Save::Outcome::saved;
        out.bytes = bytes;
        out.values = values;
        return out;
    }
    out.problem = QStringLiteral("the file kept changing while it was being saved");
    return out;
}

// Leaves lastWritten_ alone, so merely looking at a foreign edit does not entitle the next save to
// overwrite it.
std::optional<std::pair<QByteArray, QVariantMap>> DefaultsFile::read() const {
    const std::optional<QByteArray> bytes = readBytes(path_);
    if (!bytes)
        return std::nullopt;
    if (auto values = parseDictionary(*bytes))
        return std::pair(*bytes, *values);
    return std::nullopt;
}

void DefaultsFile::close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
}

// Expects the caller to hold mutex_, as load and save do. The returned text describes the outcome
// whether or not the move worked.
std::optional<QString> DefaultsFile::setAside(const QString& reason) {
    const QFileInfo info(path_);
    const QString prefix = info.fileName() + QStringLiteral(".broken-");
    const QString base = info.absolutePath() + '/' + prefix +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // A second broken file within the same second gets "~2" appended, the next "~3", so no earlier
    // copy is overwritten.
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = base + '~' + QString::number(n);
    if (!QFile::rename(path_, target))
        return QStringLiteral("Tenvo Dock cannot read its settings file %1 (%2) nor move it "
                              "aside; it starts from its defaults and leaves the file alone")
            .arg(path_, reason);
    // Names sort by time; only the newest few are worth keeping.
    QDir dir(info.absolutePath());
    const QStringList old =
        dir.entryList({prefix + '*'}, QDir::Files | QDir::Hidden, QDir::Name | QDir::Reversed);
    // The list runs from newest to oldest, so with keptBroken at 3 the entries from index 3 on are
    // the oldest and go.
    for (qsizetype i = keptBroken; i < old.size(); ++i)
        dir.remove(old[i]);
    return QStringLiteral("Tenvo Dock cannot read its settings file %1 (%2); it was moved "
                          "aside to %3 and the dock starts from its defaults")
        .arg(path_, reason, target);
}
