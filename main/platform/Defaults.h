#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class NotificationCenter;
class QFileSystemWatcher;

// The user defaults of the application domain: property-list values with registered
// defaults and the platform's typed readers. With a file, every change is written at once
// (atomically) and a change made by another process is read back and announced.
class Defaults {
public:
    // Posted on the notification centre after any change, ours or another process's.
    static inline const QString didChange = QStringLiteral("NSUserDefaultsDidChangeNotification");

    explicit Defaults(NotificationCenter* notes = nullptr);
    Defaults(const QString& filePath, NotificationCenter* notes);
    ~Defaults();
    Defaults(const Defaults&) = delete;
    Defaults& operator=(const Defaults&) = delete;

    // $XDG_CONFIG_HOME/com.mervane.edgeshelf/defaults.plist
    static QString standardPath();

    void registerDefaults(const QVariantMap& values);

    // The stored value, else the registered one, else invalid.
    QVariant object(const QString& key) const;
    bool boolForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    qlonglong integerForKey(const QString& key) const;
    std::optional<QString> stringForKey(const QString& key) const;
    std::optional<QByteArray> dataForKey(const QString& key) const;
    std::optional<QVariantList> arrayForKey(const QString& key) const;
    std::optional<QVariantMap> dictionaryForKey(const QString& key) const;

    void set(const QString& key, const QVariant& value);
    void removeObject(const QString& key);

private:
    void changed();
    void save();
    void reloadFromDisk();

    QVariantMap values_;
    QVariantMap registered_;
    QString path_;
    QByteArray lastWritten_;
    NotificationCenter* notes_;
    std::unique_ptr<QFileSystemWatcher> watcher_;
};
