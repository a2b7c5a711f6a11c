#pragma once

#include "dock/DockController.h"

class Clock;
class Defaults;
class Desktop;

// The dock's real window and content for the controller.
namespace DockParts {
DockController::PartsFactory factory(Defaults& defaults, Clock& clock, const Desktop& desktop);
}
