#pragma once

#include <functional>

// A labelled background queue. Work runs there on copies of its inputs and returns the
// continuation that hands its result to the main thread.
class SerialQueue {
public:
    using Continuation = std::function<void()>;
    virtual ~SerialQueue() = default;
    virtual void run(std::function<Continuation()> work) = 0;
};
