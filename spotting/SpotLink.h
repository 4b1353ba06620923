#pragma once
// What a spot link (TNC, Telnet, packet engine) needs of the spotting window,
// and what the window asks of every link. The window keeps one link object
// per type; Open Port and Enter in the send line go to the chosen type's
// link, every timer tick polls the chosen type's link, and Close Port
// reaches the serial and Telnet links always (each does nothing when it is
// not open) and the packet engine's link when it is the chosen type. The
// window's unload tells the packet engine's link.

#include "spotting/SpotLine.h"

#include <QString>

class QWidget;

namespace zr {

struct Platform;

class SpotLinkHost {
public:
    virtual ~SpotLinkHost() = default;
    virtual const Platform& platform() const = 0;
    // The terminal pane; a link trims it after each append.
    virtual TerminalPane& pane() = 0;
    // "List DX Only (also controls main form)" is checked.
    virtual bool dxOnly() const = 0;
    // Hands a spot to the logging window and restarts the idle count.
    virtual void ForwardSpot(const QString& freq, const QString& call, const QString& line) = 0;
    // Close Port, the way every link's failure ends.
    virtual void closePort() = 0;
    virtual void setTimerOn(bool on) = 0;
    virtual bool timerOn() const = 0;
    // "Listening" shown or hidden.
    virtual void setListening(bool on) = 0;
    // The window, as parent of message boxes.
    virtual QWidget* window() = 0;
    // Shows the window modally; returns once it is hidden again.
    virtual void showModalUntilHidden() = 0;
};

class SpotLink {
public:
    virtual ~SpotLink() = default;
    // Open Port's step for this type.
    virtual void open() = 0;
    // Enter in the send line, with the line's text.
    virtual void send(const QString& line) = 0;
    // A timer tick while this type is chosen.
    virtual void poll() {}
    // Close Port.
    virtual void close() {}
};

} // namespace zr
