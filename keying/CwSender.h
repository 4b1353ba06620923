#pragma once
// The CW keyer's sending, without widgets: a function key's message with its
// macros expanded into the send buffer, the send loop that keys the buffer
// one character at a time and yields to the event loop after each, and the
// keying of one character on the chosen line by the chosen timing method.
//
// Everything runs on the user-interface thread. A character is keyed from
// its first unit to its last without handling any event; keys pressed
// meanwhile act between characters: Esc empties the buffer (the loop ends),
// keyboard CW appends to it, a function key replaces it and runs a send loop
// of its own inside the running one, which then finds the buffer empty.

#include "keying/KeyingState.h"
#include "keying/MorseTiming.h"
#include "keying/PortLoss.h"
#include "platform/Platform.h"

#include <QString>
#include <functional>
#include <memory>

namespace zr {

struct CountyTable;

inline const QString KeyboardCwEchoText = QStringLiteral("Keyboard CW Mode is on.  Press F12 to exit.");

// The keyer window's controls as the sender reads them, live, while it sends.
class CwKeyerControls {
public:
    virtual ~CwKeyerControls() = default;
    // The message of a function key (112 to 120 F1 to F9, 124 F10, 122 F11);
    // a null text for any other code.
    virtual QString message(int keyCode) const = 0;
    virtual QString repeatSecondsText() const = 0;   // F1's repeat pause
    virtual QString speedText() const = 0;           // WPM
    virtual QString wordSpaceText() const = 0;
    virtual QString portText() const = 0;            // COM port for RTS / DTR
    virtual QString printerAddressText() const = 0;  // "&H378" or decimal
    virtual CwTiming timing() const = 0;
    virtual bool echo() const = 0;                   // the unsent text on the status line
    virtual void startRepeat() = 0;                  // arms the F1 repeat timer
    // After the invalid-port message: the keyer window shown modally when
    // it is hidden, so that the operator can choose another port.
    virtual void showForPortChoice() = 0;
};

// Expands the macros of a message in four passes: "$" the call, "#" the
// number, "*" the RST sent ("5NN" stored first when it is "599" or empty),
// "^" the own county in its short form. Each replacement has its blanks at
// both ends removed; a pass goes on after what it inserted, so a source
// holding its own macro character cannot make it run without end.
QString expandCwMacros(const QString& message, KeyingState& k, const CountyTable& counties);

class CwSender {
public:
    CwSender(KeyingState& keying, CwKeyerControls& controls, Platform platform,
             const CountyTable& counties);
    ~CwSender();

    // Yields to the event loop once (after each character and at the end of
    // FKeyCW). Tests replace it to act "during" a message.
    std::function<void()> yield;

    // Sends the message of a function key: the buffer is emptied first, so a
    // message being sent is cut off. F1 also arms the repeat when its pause
    // is above 0. With no keying interface nothing is sent.
    void FKeyCW(int keyCode);
    // Drains CwSendBuffer: through the WinKey keyer (interface 5), or keying
    // each character here. The sender may be gone when the WinKey hand-over
    // returns (its window unloaded meanwhile); nothing of it is touched then.
    void LoopThroughCWBuffer();
    // Keys one character on the chosen line; "!" logs the contact through
    // the logging window when its call box is not empty. The units run on
    // the sender's running deadlines (KeyDeadlines: a key-down span is never
    // cut short, lateness is caught up in the key-up spans): each unit's line
    // is set when the unit before it ends, and Transmit returns once its last
    // unit's line is set, so the send loop's yield runs within that last unit
    // of key-up and the next character goes on from where the timeline has
    // got to.
    void Transmit(QChar codeCharacter);
    // Waits until the last unit keyed has ended; the next character then
    // starts a new timeline. The send loop calls it when the buffer is empty.
    void finishTimeline();
    // (Re)opens the keying port named by the port box (0: none). False after
    // a fault, which beeps and shows the invalid-port message: asked for when
    // the operator named the port, by itself when a message opens the port.
    bool CWSetup(MsgOpens opens = MsgOpens::Asked);
    // A keying port whose device went away is opened again by the next
    // message; while it does not open, the message is dropped and the
    // logging window's status line says why (the loss itself was told in a
    // box, once).
    // Closes the keying port (the voice keyer opening its own, unloading).
    void closePort();
    bool isPortOpen() const;
    // Lets the key line go at once (the system ending the program).
    void releaseLine() { setLine(false); }
    // Measures the passes of the counting loop per 60 ms into CwLoopCount.
    void CalibrateCwLoop();

private:
    bool setLine(bool down);
    // Waits for the end of the unit before, then keys one unit at the speed
    // the speed box holds. False when the unit cannot be keyed.
    bool keyUnit(bool down);
    void waitUntil(CwTiming method, std::int64_t endNs);
    std::int64_t unitNs(CwTiming method, double wpm);
    // Nanoseconds one pass of the "Loop" method's counting loop takes here.
    double loopNsPerPass();

    KeyingState& k_;
    CwKeyerControls& controls_;
    Platform platform_;
    const CountyTable& counties_;
    std::unique_ptr<KeyLines> lines_;
    KeyDeadlines deadlines_;
    double loopNsPerPass_ = -1;   // the counting loop's speed, once measured
    // Expires with the sender: a call that let events run checks it before
    // touching the sender again.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);

    // Closes the voice keyer's push-to-talk port and opens COM n for keying.
    bool openPort(double n, QString& error);
    // The keying port before a character: opened when closed. False when
    // the character is not to be keyed (the port was lost, or is still lost).
    bool portForCharacter();
    // A line change on the keying port; one its device refuses because it
    // went away ends the message (lineLost).
    bool keySerial(KeyLineId line, bool down);
    // The keying port closed itself: its device went away. The send buffer
    // is emptied and the operator told, once, naming the device and the
    // fault; the next message opens the port again. False when the port was
    // not lost.
    bool lineLost(const QString& fault);
    QString deviceOf(int com) const;
    bool lineOpen_ = false;   // the keying port was opened and nobody closed it since
    int openedPort_ = 0;      // the COM number opened last
    int lostPort_ = 0;        // the port whose device went away, not opened since; 0: none
    QString stillLost_;       // for the status line once the send loop ends
};

} // namespace zr
