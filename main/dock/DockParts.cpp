#include "dock/DockParts.h"

namespace DockParts {
DockController::PartsFactory factory(Defaults&, Clock&, GroupStore&) {
    return [](DockController&) { return DockController::Parts{}; };
}
} // namespace DockParts
