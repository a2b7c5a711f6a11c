#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QFile;
class QSocketNotifier;

// Calls back whenever the mount table changes: the kernel flags /proc/self/mountinfo with an
// exceptional condition (POLLPRI) then, so the watch costs nothing in between.
class MountWatcher : public QObject {
    Q_OBJECT
public:
    explicit MountWatcher(std::function<void()> onChange,
                          const QString& path = QStringLiteral("/proc/self/mountinfo"),
                          QObject* parent = nullptr);
    ~MountWatcher() override;

    bool isWatching() const;

private:
    void changed();

    std::function<void()> onChange_;
    std::unique_ptr<QFile> file_;
    std::unique_ptr<QSocketNotifier> notifier_; // after file_: goes before the file closes
};
