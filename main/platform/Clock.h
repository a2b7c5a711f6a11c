#pragma once

#include <functional>
#include <memory>

// Delayed or repeating work handed to a Clock. It lives until it has run (or, when
// repeating, until cancelled); the handle is only needed to cancel it.
class Work {
public:
    virtual ~Work() = default;
    virtual void cancel() = 0;
    virtual bool isCancelled() const = 0;
};
using WorkRef = std::shared_ptr<Work>;

// Time and the main queue. Every time-dependent behaviour goes through this seam so that
// tests can advance a manual clock instead of sleeping.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds on a monotonic scale.
    virtual double now() const = 0;
    // Runs fn on the main thread once, `seconds` from now (0: as soon as the loop is free).
    virtual WorkRef after(double seconds, std::function<void()> fn) = 0;
    // Runs fn every `interval` seconds; the platform may be late by up to `tolerance`.
    virtual WorkRef every(double interval, double tolerance, std::function<void()> fn) = 0;

    void post(std::function<void()> fn) { after(0, std::move(fn)); }
};

// Cancels a pending work item and clears the handle; harmless on an empty one.
void cancelWork(WorkRef& work);
