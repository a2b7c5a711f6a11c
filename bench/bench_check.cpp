// The pointer check runs on every pointer movement anywhere on the desktop. Its cost is
// measured against a bare edge hit test in the same run, so the figure is a ratio that does
// not depend on the machine.

#include "DockRig.h"
#include "model/EdgeHit.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

const Rect frameA(0, 0, 1440, 900);
const Rect frameB(1440, 0, 1920, 1080);

// Pointer positions a moving pointer passes: mostly inside the screens, some at the edge.
std::vector<Point> path() {
    std::vector<Point> points;
    for (int i = 0; i < 256; ++i)
        points.push_back({double((i * 131) % 3360), double((i * 71) % 1080)});
    return points;
}

// A started controller on a desktop of two screens.
struct Rig : DockRig {
    std::unique_ptr<DockController> controller = makeController();
    Rig() {
        desktop.setScreenFrames({frameA, frameB});
        controller->start();
    }
};

void BM_EdgeHitFind(benchmark::State& state) {
    const std::vector<Rect> screens{frameA, frameB};
    const std::vector<Point> points = path();
    std::size_t i = 0;
    for (auto _ : state) {
        auto hit = EdgeHit::find(points[i++ % points.size()], screens, DockEdge::right);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_EdgeHitFind);

// Hidden dock: every event runs the edge test and, at the edge, keeps or starts a dwell.
void BM_CheckHidden(benchmark::State& state) {
    Rig rig;
    const std::vector<Point> points = path();
    std::size_t i = 0;
    for (auto _ : state)
        rig.desktop.moveTo(points[i++ % points.size()]);
    benchmark::DoNotOptimize(rig.controller->isShown);
}
BENCHMARK(BM_CheckHidden);

// Pointer resting along the edge with a dwell pending: the common case of a dwell.
void BM_CheckAlongEdge(benchmark::State& state) {
    Rig rig;
    double y = 0;
    for (auto _ : state) {
        rig.desktop.moveTo({3360, y});
        y = y >= 1000 ? 0 : y + 1;
    }
    benchmark::DoNotOptimize(rig.controller->dwellWork);
}
BENCHMARK(BM_CheckAlongEdge);

// Shown dock: every event decides whether to hide.
void BM_CheckShown(benchmark::State& state) {
    Rig rig;
    rig.defaults.set("autoHide", false);
    rig.controller->applyAutoHide();
    rig.defaults.set("autoHide", true);
    const std::vector<Point> points = path();
    std::size_t i = 0;
    // The clock stands still, so the hide delay never passes and the dock stays.
    for (auto _ : state)
        rig.desktop.moveTo(points[i++ % points.size()]);
    benchmark::DoNotOptimize(rig.controller->isShown);
}
BENCHMARK(BM_CheckShown);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
