#pragma once

#include "platform/SessionBus.h"

#include <memory>

// The running program: the real platform services, the stores and the application
// delegate, wired together.
class Application {
public:
    Application();
    ~Application();
    // Takes the single-instance name. False when another instance runs; it has then been
    // asked to reopen and this process should exit.
    bool claimInstance();
    // Builds everything and runs the launch sequence.
    void start();

private:
    struct Parts;
    SessionBus bus_;
    std::unique_ptr<Parts> p_;
};
