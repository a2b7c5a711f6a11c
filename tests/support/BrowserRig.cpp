/*
 * Prepares the shared fakes, then bundles them with the preview a test hands over.
 */
#include "BrowserRig.h"

#include "model/Settings.h"
#include "ports/PreviewPort.h"

BrowserRig::BrowserRig() {
    Settings(defaults).registerDefaults();
    desktop.setScreenFrames({Rect(0, 0, 1440, 900)});
    // Ends at x = 1436, 4 short of the screen's right edge, and is centred vertically.
    dock.frame = Rect(1344, 250, 92, 400);
}

BrowserPanel::Services BrowserRig::services(std::unique_ptr<PreviewPort> preview) {
    return {clock,     defaults, desktop,   tags,  searchIndex, iconQueue,
            listQueue, groups,   workspace, notes, fileActions, std::move(preview)};
}
