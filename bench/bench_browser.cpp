// From a click on a folder tile to the first column painted, for a folder of 10,000 files of
// mixed types, against listing the same folder with `ls -f` (the peer) in the same run; and
// the main thread's share of opening a folder of 100,000 files, listed on the list queue.

#include "BrowserRig.h"
#include "FakeBrowserDock.h"
#include "FakeDesktop.h"
#include "FakeFileActions.h"
#include "FakePreview.h"
#include "ManualClock.h"
#include "ManualQueue.h"
#include "browser/BrowserPanel.h"
#include "browser/Column.h"
#include "model/Settings.h"
#include "panels/FloatingPanel.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "search/SearchIndex.h"
#include "tags/Tags.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <deque>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

const char* const extensions[] = {"txt", "pdf", "png", "jpg",  "docx", "xlsx", "mp3", "cpp",
                                  "zip", "md",  "",    "html", "svg",  "odt",  "csv", "json"};

QTemporaryDir filled(int files) {
    QTemporaryDir d;
    for (int i = 0; i < files; ++i) {
        const char* ext = extensions[i % std::size(extensions)];
        QFile f(d.filePath(
            QStringLiteral("File %1%2%3").arg(i).arg(*ext ? "." : "").arg(QLatin1String(ext))));
        f.open(QIODevice::WriteOnly);
    }
    for (int i = 0; i < 50; ++i)
        QDir().mkpath(d.filePath(QStringLiteral("Folder %1").arg(i)));
    return d;
}

// 10,000 files (the goal's folder) or 100,000.
const QTemporaryDir& folder(int files = 10000) {
    static const QTemporaryDir small = filled(10000);
    if (files == 10000)
        return small;
    static const QTemporaryDir large = filled(100000);
    return large;
}

void BM_LsF(benchmark::State& state) {
    const QByteArray path = QFile::encodeName(folder().path());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        char* argv[] = {const_cast<char*>("ls"), const_cast<char*>("-f"),
                        const_cast<char*>(path.constData()), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "ls", &actions, nullptr, argv, environ) != 0)
            state.SkipWithError("ls did not start");
        int status = 0;
        waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}

// Opening the folder of `state.range(0)` files and painting its column; with `mainOnly`,
// only what the main thread does (the click, then the rows handed over and painted), the
// listing and sorting on the queue left out of the time.
void openAndPaint(benchmark::State& state, bool mainOnly) {
    BrowserRig rig;
    BrowserPanel browser(rig.dock, rig.services(std::make_unique<FakePreview>()));
    const QString path = folder(int(state.range(0))).path();
    for (auto _ : state) {
        browser.toggle(path, Rect(1350, 500, 80, 60));
        if (mainOnly)
            state.PauseTiming();
        const std::deque<SerialQueue::Continuation> arrived = rig.listQueue.runWork();
        if (mainOnly)
            state.ResumeTiming();
        for (const SerialQueue::Continuation& c : arrived)
            c();
        const QPixmap painted = browser.columns().front()->panel().grab();
        benchmark::DoNotOptimize(painted);
        state.PauseTiming();
        browser.closeAll();
        state.ResumeTiming();
    }
}

// The whole of it, listing included: what the main thread took before listing moved to the
// queue.
void BM_TileClickToFirstColumnPainted(benchmark::State& state) {
    openAndPaint(state, false);
}

void BM_MainThreadOpening(benchmark::State& state) {
    openAndPaint(state, true);
}

BENCHMARK(BM_LsF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TileClickToFirstColumnPainted)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainThreadOpening)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
