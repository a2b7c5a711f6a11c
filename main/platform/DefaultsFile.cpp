#include "platform/DefaultsFile.h"

#include "platform/PropertyList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

std::optional<QByteArray> readBytes(const QString& path, QString* error = nullptr) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return std::nullopt;
    }
    return f.readAll();
}

std::optional<QVariantMap> parseDictionary(const QByteArray& bytes) {
    const std::optional<QVariant> v = PropertyList::parse(bytes);
    if (!v || v->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return v->toMap();
}

} // namespace

DefaultsFile::DefaultsFile(QString path, Writer writer)
    : path_(std::move(path)), writer_(writer ? std::move(writer) : atomicWrite) {}

QString DefaultsFile::atomicWrite(const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("cannot create the folder %1").arg(QFileInfo(path).absolutePath());
    // QSaveFile writes a temporary file beside the target, syncs it and renames it over.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return f.errorString();
    if (f.write(bytes) != bytes.size()) {
        const QString error = f.errorString();
        f.cancelWriting();
        return error;
    }
    if (!f.commit())
        return f.errorString();
    return {};
}

DefaultsFile::Load DefaultsFile::load() {
    std::lock_guard lock(mutex_);
    Load out;
    if (!QFileInfo::exists(path_))
        return out;
    out.existed = true;
    QString error;
    const std::optional<QByteArray> bytes = readBytes(path_, &error);
    if (bytes) {
        if (auto values = parseDictionary(*bytes)) {
            out.values = *values;
            out.bytes = *bytes;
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
    closed_ = closed_ || last;
    const std::optional<QByteArray> disk = readBytes(path_);
    const QByteArray onDisk = disk.value_or(QByteArray());
    if (onDisk != expected && onDisk != lastWritten_) {
        if (auto theirs = parseDictionary(onDisk)) {
            out.outcome = Save::Outcome::changedOnDisk;
            out.bytes = onDisk;
            out.values = *theirs;
            return out;
        }
        // Someone left a file we cannot read: keep it for them instead of writing over it.
        if (disk)
            out.problem = setAside(QStringLiteral("it is not a property list of settings"));
    }
    const QByteArray bytes = PropertyList::toXml(values);
    if (const QString error = writer_(path_, bytes); !error.isEmpty()) {
        out.problem = error;
        return out;
    }
    lastWritten_ = bytes;
    out.outcome = Save::Outcome::saved;
    out.bytes = bytes;
    out.values = values;
    return out;
}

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

std::optional<QString> DefaultsFile::setAside(const QString& reason) {
    const QFileInfo info(path_);
    const QString prefix = info.fileName() + QStringLiteral(".broken-");
    const QString base = info.absolutePath() + '/' + prefix +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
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
    for (qsizetype i = keptBroken; i < old.size(); ++i)
        dir.remove(old[i]);
    return QStringLiteral("Tenvo Dock cannot read its settings file %1 (%2); it was moved "
                          "aside to %3 and the dock starts from its defaults")
        .arg(path_, reason, target);
}
