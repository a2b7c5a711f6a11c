/*
 * Waits for exceptional conditions on an open file through the event loop, reads the file again
 * and then calls onChange_.
 */
#include "platform/linux/MountWatcher.h"

#include <QFile>
#include <QSocketNotifier>

MountWatcher::MountWatcher(std::function<void()> onChange, const QString& path, QObject* parent)
    : QObject(parent), onChange_(std::move(onChange)), file_(std::make_unique<QFile>(path)) {
    // Unbuffered, so that each later read reaches the kernel. If opening fails, notifier_ stays
    // null and onChange_ is never called.
    if (!file_->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return;
    file_->readAll();
    notifier_ = std::make_unique<QSocketNotifier>(file_->handle(), QSocketNotifier::Exception);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &MountWatcher::changed);
}

MountWatcher::~MountWatcher() = default;

bool MountWatcher::isWatching() const {
    return notifier_ != nullptr;
}

void MountWatcher::changed() {
    // Reading the table again acknowledges the change.
    file_->seek(0);
    file_->readAll();
    if (onChange_)
        onChange_();
}
