#include "platform/Defaults.h"

#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "platform/SerialQueue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStandardPaths>
#include <cstdio>
#include <utility>

namespace {

// Like the platform's string-to-number conversions: leading white space, then the longest
// numeric prefix; no number gives 0.
double leadingDouble(const QString& s) {
    const QByteArray utf8 = s.trimmed().toUtf8();
    char* end = nullptr;
    const double v = std::strtod(utf8.constData(), &end);
    return end == utf8.constData() ? 0 : v;
}

// Our changes since `base` (what the file held when we last read or wrote it), applied
// over what the file holds now. Where the file changed the same key, the file wins: our value
// was made from what it held before, and a hand edit is never reverted by it.
QVariantMap overlay(const QVariantMap& ours, const QVariantMap& base, const QVariantMap& disk) {
    QVariantMap merged = disk;
    auto untouchedOnDisk = [&](const QString& key) { return disk.value(key) == base.value(key); };
    for (auto it = ours.begin(); it != ours.end(); ++it)
        if (base.value(it.key()) != it.value() && untouchedOnDisk(it.key()))
            merged.insert(it.key(), it.value());
    for (auto it = base.begin(); it != base.end(); ++it)
        if (!ours.contains(it.key()) && untouchedOnDisk(it.key()))
            merged.remove(it.key());
    return merged;
}

QString saveFailure(const QString& path, const QString& reason) {
    return QStringLiteral("Tenvo Dock cannot save its settings to %1: %2").arg(path, reason);
}

} // namespace

Defaults::Defaults(NotificationCenter* notes) : notes_(notes) {}

Defaults::Defaults(const QString& filePath, NotificationCenter* notes, SerialQueue& disk,
                   DefaultsFile::Writer writer)
    : notes_(notes), disk_(&disk),
      file_(std::make_shared<DefaultsFile>(filePath, std::move(writer))) {
    DefaultsFile::Load loaded = file_->load();
    fileExisted_ = loaded.existed;
    values_ = base_ = loaded.values;
    baseBytes_ = loaded.bytes;
    if (loaded.problem)
        report(*loaded.problem);
    const QString folder = QFileInfo(filePath).absolutePath();
    QDir().mkpath(folder);
    watcher_ = std::make_unique<QFileSystemWatcher>();
    // An atomic save replaces the file, so watch the folder as well as the file.
    watcher_->addPath(folder);
    if (QFileInfo::exists(filePath))
        watcher_->addPath(filePath);
    auto check = [this](const QString&) { checkDisk(); };
    QObject::connect(watcher_.get(), &QFileSystemWatcher::fileChanged, check);
    QObject::connect(watcher_.get(), &QFileSystemWatcher::directoryChanged, check);
}

Defaults::~Defaults() {
    if (!file_)
        return;
    // Quitting: the last change is written here and now, after the write under way; work
    // still queued must not write older values after it. Someone else's last-moment edit is
    // merged first, as always.
    for (int attempt = 0; attempt < 2 && values_ != base_; ++attempt) {
        const DefaultsFile::Save result = file_->save(values_, baseBytes_, true);
        // Nobody is left to show it: the change lost is at least said.
        if (result.outcome == DefaultsFile::Save::Outcome::failed && result.problem)
            std::fprintf(stderr, "tenvo-dock: %s\n",
                         qPrintable(saveFailure(file_->path(), *result.problem)));
        if (result.outcome != DefaultsFile::Save::Outcome::changedOnDisk)
            break;
        values_ = overlay(values_, base_, result.values);
        base_ = result.values;
        baseBytes_ = result.bytes;
    }
    file_->close();
}

QString Defaults::standardPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/com.mervane.edgeshelf/defaults.plist");
}

void Defaults::registerDefaults(const QVariantMap& values) {
    for (auto it = values.begin(); it != values.end(); ++it)
        registered_.insert(it.key(), it.value());
}

QVariant Defaults::object(const QString& key) const {
    auto it = values_.find(key);
    if (it != values_.end())
        return *it;
    return registered_.value(key);
}

bool Defaults::boolForKey(const QString& key) const {
    const QVariant v = object(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (PropertyList::isNumber(v))
        return v.toDouble() != 0;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 ||
            s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        return leadingDouble(s) != 0;
    }
    return false;
}

double Defaults::doubleForKey(const QString& key) const {
    const QVariant v = object(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    if (PropertyList::isNumber(v))
        return v.toDouble();
    if (v.typeId() == QMetaType::QString)
        return leadingDouble(v.toString());
    return 0;
}

qlonglong Defaults::integerForKey(const QString& key) const {
    return qlonglong(doubleForKey(key));
}

std::optional<QString> Defaults::stringForKey(const QString& key) const {
    const QVariant v = object(key);
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    if (v.typeId() == QMetaType::Bool)
        return QString::number(v.toBool() ? 1 : 0);
    if (PropertyList::isInteger(v))
        return QString::number(v.toLongLong());
    if (PropertyList::isNumber(v))
        return QString::number(v.toDouble(), 'g', 17);
    return std::nullopt;
}

std::optional<QByteArray> Defaults::dataForKey(const QString& key) const {
    const QVariant v = object(key);
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return std::nullopt;
}

std::optional<QVariantList> Defaults::arrayForKey(const QString& key) const {
    const QVariant v = object(key);
    if (v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList)
        return v.toList();
    return std::nullopt;
}

std::optional<QVariantMap> Defaults::dictionaryForKey(const QString& key) const {
    const QVariant v = object(key);
    if (v.typeId() == QMetaType::QVariantMap)
        return v.toMap();
    return std::nullopt;
}

void Defaults::set(const QString& key, const QVariant& value) {
    if (!value.isValid()) {
        removeObject(key);
        return;
    }
    values_.insert(key, value);
    changed();
}

void Defaults::removeObject(const QString& key) {
    if (values_.remove(key) == 0)
        return;
    changed();
}

Defaults::Batch::Batch(Defaults& defaults) : defaults_(defaults) {
    ++defaults_.batches_;
}

Defaults::Batch::~Batch() {
    if (--defaults_.batches_ == 0 && std::exchange(defaults_.batchChanged_, false))
        defaults_.changed();
}

void Defaults::changed() {
    if (batches_ > 0) {
        batchChanged_ = true;
        return;
    }
    save();
    if (notes_)
        notes_->post(didChange);
}

void Defaults::setProblemHandler(std::function<void(const QString&)> handler) {
    onProblem_ = std::move(handler);
    for (const QString& problem : std::exchange(unreported_, {}))
        report(problem);
}

void Defaults::report(const QString& problem) {
    if (onProblem_)
        onProblem_(problem);
    else
        unreported_.push_back(problem);
}

void Defaults::save() {
    if (!file_)
        return;
    if (saving_) {
        // The newest values go out when the write under way is done.
        savePending_ = true;
        return;
    }
    saving_ = true;
    savePending_ = false;
    std::weak_ptr<int> alive = alive_;
    disk_->run([this, alive, file = file_, values = values_,
                expected = baseBytes_]() -> SerialQueue::Continuation {
        DefaultsFile::Save result = file->save(values, expected);
        return [this, alive, result] {
            if (alive.lock())
                saved(result);
        };
    });
}

void Defaults::saved(const DefaultsFile::Save& result) {
    saving_ = false;
    using Outcome = DefaultsFile::Save::Outcome;
    switch (result.outcome) {
    case Outcome::saved:
        base_ = result.values;
        baseBytes_ = result.bytes;
        failing_ = false;
        if (result.problem)
            report(*result.problem);
        // A file created by this save is watched from now on.
        if (watcher_ && !watcher_->files().contains(file_->path()))
            watcher_->addPath(file_->path());
        break;
    case Outcome::changedOnDisk:
        // Someone edited the file since we read it: take their edit, keep ours on top.
        takeFromDisk(result.bytes, result.values);
        savePending_ = true;
        break;
    case Outcome::failed:
        // Kept in memory and tried again with the next change; said once per run of failures.
        if (!failing_ && result.problem)
            report(saveFailure(file_->path(), *result.problem));
        failing_ = true;
        return;
    }
    if (savePending_)
        save();
}

void Defaults::takeFromDisk(const QByteArray& bytes, const QVariantMap& disk) {
    const QVariantMap merged = overlay(values_, base_, disk);
    base_ = disk;
    baseBytes_ = bytes;
    if (merged == values_)
        return;
    values_ = merged;
    if (notes_) {
        notes_->post(didReload);
        notes_->post(didChange);
    }
}

void Defaults::checkDisk() {
    // A file replaced by rename drops out of the watch list.
    if (QFileInfo::exists(file_->path()) && !watcher_->files().contains(file_->path()))
        watcher_->addPath(file_->path());
    std::weak_ptr<int> alive = alive_;
    disk_->run([this, alive, file = file_]() -> SerialQueue::Continuation {
        auto read = file->read();
        // A half-written or broken file keeps what we have; a finished write brings
        // another change event, and a save sets a broken one aside.
        if (!read)
            return nullptr;
        return [this, alive, read] {
            if (alive.lock() && read->first != baseBytes_)
                takeFromDisk(read->first, read->second);
        };
    });
}
