#include "DockViewRig.h"

#include "model/Settings.h"

DockViewRig::DockViewRig() {
    Settings(defaults).registerDefaults();
    host.view = &view;
}
