/*
 * Makes a named pipe and detects code that blocks on it.
 */
#include "Fifo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

Fifo::Fifo(QString path) : path_(std::move(path)) {
    QDir().mkpath(QFileInfo(path_).absolutePath());
    // mkfifo fails when something already exists at the path; `made_` then stays false and the
    // destructor leaves that file alone.
    made_ = ::mkfifo(QFile::encodeName(path_).constData(), 0644) == 0;
}

Fifo::~Fifo() {
    if (made_)
        ::unlink(QFile::encodeName(path_).constData());
}

bool Fifo::returnsUnaided(const std::function<void()>& read,
                          std::chrono::milliseconds limit) const {
    std::packaged_task<void()> task(read);
    std::future<void> done = task.get_future();
    std::thread reader(std::move(task));
    const bool unaided = done.wait_for(limit) == std::future_status::ready;
    // Opening for writing frees a reader stuck in open(), and closing again gives end of file to
    // one stuck in read(). It repeats because `read` may open the pipe more than once.
    while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        // Fails at once while nobody has the FIFO open for reading.
        const int fd = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    reader.join();
    return unaided;
}
