#pragma once

#include <memory>

// Work handed to a clock or a queue. It lives until it has run (or, when repeating, until
// cancelled); the handle is only needed to cancel it.
class Work {
public:
    virtual ~Work() = default;
    virtual void cancel() = 0;
    virtual bool isCancelled() const = 0;
};
using WorkRef = std::shared_ptr<Work>;

// Cancels a pending work item and clears the handle; harmless on an empty one.
void cancelWork(WorkRef& work);
