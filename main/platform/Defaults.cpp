#include "platform/Defaults.h"

#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Like the platform's string-to-number conversions: leading white space, then the longest
// numeric prefix; no number gives 0.
double leadingDouble(const QString& s) {
    const QByteArray utf8 = s.trimmed().toUtf8();
    char* end = nullptr;
    const double v = std::strtod(utf8.constData(), &end);
    return end == utf8.constData() ? 0 : v;
}

} // namespace

Defaults::Defaults(NotificationCenter* notes) : notes_(notes) {}

Defaults::Defaults(const QString& filePath, NotificationCenter* notes)
    : path_(filePath), notes_(notes) {
    QFile f(path_);
    if (f.open(QIODevice::ReadOnly)) {
        lastWritten_ = f.readAll();
        if (auto v = PropertyList::parse(lastWritten_); v && v->typeId() == QMetaType::QVariantMap)
            values_ = v->toMap();
    }
    QDir().mkpath(QFileInfo(path_).absolutePath());
    watcher_ = std::make_unique<QFileSystemWatcher>();
    // An atomic save replaces the file, so watch the folder as well as the file.
    watcher_->addPath(QFileInfo(path_).absolutePath());
    if (QFileInfo::exists(path_))
        watcher_->addPath(path_);
    auto reload = [this](const QString&) { reloadFromDisk(); };
    QObject::connect(watcher_.get(), &QFileSystemWatcher::fileChanged, reload);
    QObject::connect(watcher_.get(), &QFileSystemWatcher::directoryChanged, reload);
}

Defaults::~Defaults() = default;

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

void Defaults::changed() {
    save();
    if (notes_)
        notes_->post(didChange);
}

void Defaults::save() {
    if (path_.isEmpty())
        return;
    const QByteArray bytes = PropertyList::toXml(values_);
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return; // the values stay in memory; the next change tries again
    lastWritten_ = bytes;
    if (watcher_ && !watcher_->files().contains(path_))
        watcher_->addPath(path_);
}

void Defaults::reloadFromDisk() {
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly))
        return;
    // A file replaced by rename drops out of the watch list.
    if (!watcher_->files().contains(path_))
        watcher_->addPath(path_);
    const QByteArray bytes = f.readAll();
    if (bytes == lastWritten_)
        return;
    // A half-written or broken file keeps what we have; the finished write brings another
    // change event.
    auto v = PropertyList::parse(bytes);
    if (!v || v->typeId() != QMetaType::QVariantMap)
        return;
    lastWritten_ = bytes;
    if (v->toMap() == values_)
        return;
    values_ = v->toMap();
    if (notes_)
        notes_->post(didChange);
}
