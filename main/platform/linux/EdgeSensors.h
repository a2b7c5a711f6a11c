#pragma once

#include <QObject>
#include <QPointF>
#include <QRect>
#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;

// Clear layer surfaces over given areas of a layer-shell compositor's outputs, which tell
// where the pointer is while it is over them: on Wayland a client sees the pointer only over
// its own surfaces. They live on a connection of their own to the compositor (Qt's carries
// no pointer for surfaces it did not make), which wakes the program only when the compositor
// has something to say: nothing runs while the pointer is elsewhere. A click on a sensor is
// reported and goes no further, and so is a drag passing over one (refused if dropped).
class EdgeSensors : public QObject {
public:
    struct Event {
        // dragged: a drag over a sensor; `drag` tells which and `files` whether it carries
        // file URLs.
        enum class Kind { moved, left, leftDown, leftUp, rightDown, dragged };
        Kind kind = Kind::moved;
        QPointF at; // in the compositor's logical coordinates, which are Qt's
        int drag = 0;
        bool files = false;
    };

    explicit EdgeSensors(std::function<void(const Event&)> onEvent);
    ~EdgeSensors() override;

    // The compositor answered and offers layer surfaces and a pointer.
    bool connected() const;
    // Replaces the sensors with ones over `areas` (logical coordinates); each lies on the
    // output that holds its middle.
    void watch(const std::vector<QRect>& areas);
    // With `on`, clear surfaces over every output, above other programs' windows and the
    // program's own panels but beneath its menus (which are in the layer above): a press
    // anywhere but on a menu is reported, and goes no further.
    void cover(bool on);

private:
    struct Wayland;

    void dispatch();

    std::function<void(const Event&)> onEvent_;
    std::unique_ptr<Wayland> w_;
    std::unique_ptr<QSocketNotifier> notifier_;
};
