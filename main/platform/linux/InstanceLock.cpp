/*
 * Takes a non-blocking flock on a file and writes this process's id there, or reads the id left by
 * the process that has it. The constructor does all of this once; nothing retries later.
 */
#include "platform/linux/InstanceLock.h"

#include "platform/Defaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

QString InstanceLock::standardPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime + QStringLiteral("/com.mervane.edgeshelf.lock");
    return QFileInfo(Defaults::standardPath()).dir().filePath(QStringLiteral("instance.lock"));
}

InstanceLock::InstanceLock(const QString& path) {
    const auto failed = [&] {
        error_ = path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    };
    QDir().mkpath(QFileInfo(path).path());
    // Close-on-exec keeps a launched program from inheriting the descriptor, and with it the lock,
    // after this process ends.
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        failed();
        held_ = true;
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        held_ = true;
        const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
        if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, pid.constData(), pid.size(), 0) < 0)
            failed();
        return;
    }
    // A failure other than contention counts as held, with the reason in error_.
    if (errno != EWOULDBLOCK) {
        failed();
        held_ = true;
        return;
    }
    char buffer[32] = {};
    const ssize_t n = ::pread(fd_, buffer, sizeof buffer - 1, 0);
    bool ok = false;
    // A file holding 4711 and a newline gives 4711; an empty one fails to parse and leaves holder_
    // unset.
    const qint64 pid = QByteArray(buffer, n > 0 ? n : 0).trimmed().toLongLong(&ok);
    if (ok && pid > 0)
        holder_ = pid;
}

InstanceLock::~InstanceLock() {
    // Closing releases the lock; the file stays, so that no one locks a file just unlinked.
    if (fd_ >= 0)
        ::close(fd_);
}
