/*
 * Wires the stores together and builds controllers over fakes, keeping pointers to the fakes so
 * that tests can inspect them.
 */
#include "DockRig.h"

#include "model/Settings.h"

DockRig::DockRig() {
    fileManager.running = false;
    Settings(defaults).registerDefaults();
    store.deleteGroup = [this](const QString& id) { groups.deleteGroup(id); };
}

std::unique_ptr<DockController> DockRig::makeController(double length) {
    return makeController([this, length](DockController&) {
        auto p = std::make_unique<FakeDockPanel>();
        // The controller's parts take the panel, so this pointer is good only while they live; the
        // view stays with the rig, which must therefore outlive the controller.
        panel = p.get();
        view = std::make_unique<FakeDockView>(length);
        return DockController::Parts{std::move(p), view.get()};
    });
}

std::unique_ptr<DockController> DockRig::makeController(DockController::PartsFactory parts) {
    return std::make_unique<DockController>(
        DockController::Services{defaults, clock, desktop, notes, store, groups, finder, tags,
                                 tagQueue, idleQueue, searchIndex, workspace, fileActions,
                                 iconQueue, toast},
        std::move(parts), [this](BrowserPort::Dock&) {
            auto b = std::make_unique<FakeBrowser>();
            // Ownership goes to the caller; the rig only looks on.
            browser = b.get();
            return b;
        });
}
