#pragma once

#include "platform/Work.h"

#include <functional>

class QDateTime;

// Time and the main queue. Every time-dependent behaviour goes through this seam so that
// tests can advance a manual clock instead of sleeping.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds on a monotonic scale.
    virtual double now() const = 0;
    // The time of day, for what is shown to the user or stored beside files' dates; it may
    // jump when the system's time is set.
    virtual QDateTime wallNow() const = 0;
    // Runs fn on the main thread once, `seconds` from now (0: as soon as the loop is free).
    virtual WorkRef after(double seconds, std::function<void()> fn) = 0;
    // Runs fn every `interval` seconds; the platform may be late by up to `tolerance`.
    virtual WorkRef every(double interval, double tolerance, std::function<void()> fn) = 0;

    void post(std::function<void()> fn) { after(0, std::move(fn)); }
};
