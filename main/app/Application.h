#pragma once

#include "platform/linux/SessionBus.h"

#include <memory>

class InstanceLock;

// The running program: the real platform services, the stores and the application
// delegate, wired together.
class Application {
public:
    Application();
    ~Application();
    enum class Claim {
        // This process runs the dock.
        first,
        // Another instance runs and has been asked to reopen; this process exits.
        reopened,
        // Another instance runs but did not answer (the reason is on standard error); this
        // process exits with a failure.
        unanswered,
    };
    // Takes the instance lock and the single-instance name on the session bus.
    Claim claimInstance();
    // Builds everything and runs the launch sequence.
    void start();

private:
    struct Parts;
    std::unique_ptr<InstanceLock> lock_;
    SessionBus bus_;
    std::unique_ptr<Parts> p_;
};
