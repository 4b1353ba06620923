#pragma once
// A station whose in-state logging window is loaded and shown, for the
// spotting window's tests: the window is loaded on demand as the logging
// window would load it.

#include "app/Form1.h"
#include "logging/LoggingWindow.h"
#include "spotting/PacketSpotfrm.h"
#include "tests/support/TestOwner.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace zr {

struct SpotStation {
    TestOwner t;

    SpotStation()
    {
        t.makeLoggingStation(true);
        t.writeStationFile("log.txt", QByteArray());
        t.fake.dialogs.messageAnswers.enqueue(MsgResult::Yes);   // "Open existing log?"
        t.owner.window<Infrm>()->show();
        t.fake.dialogs.shown.clear();
    }

    PacketSpotfrm* window() { return t.owner.window<PacketSpotfrm>(); }
    // Shown as Ctrl+D in the logging window shows it.
    PacketSpotfrm* shown()
    {
        t.owner.showPacketSpot();
        PacketSpotfrm* w = window();
        if (!QTest::qWaitForWindowExposed(w, StateWaitMs))
            qWarning("spotting window not exposed");
        return w;
    }

    template <class T> T* child(const char* name)
    {
        T* c = window()->findChild<T*>(QString::fromLatin1(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    QString pane() { return window()->terminal().text(); }
    bool listening() { return !child<QLabel>("Label4")->isHidden(); }

    // Picks a link type in the list with the mouse.
    void choose(const QString& type)
    {
        QListWidget* list = child<QListWidget>("List1");
        const auto items = list->findItems(type, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        const QRect r = list->visualItemRect(items.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Types a line into the send line and presses Enter.
    void sendLine(const QString& text)
    {
        QLineEdit* box = child<QLineEdit>("txtSent");
        box->setFocus();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    void click(const char* button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
};

// The packet engine's link on the spotting window; the scripted engine
// unless the test sets another.
struct AgwStation : SpotStation {
    FakePacketEngines& engine = t.fake.packetEngines;

    // The packet engine's link chosen and opened from the window.
    void open()
    {
        shown();
        choose(SpotAgw);
        click("Command1");
    }
    // One timer tick with this frame waiting.
    void tick(char kind, const QByteArray& call, const QByteArray& data)
    {
        engine.incoming.enqueue(FakePacketEngines::Frame{kind, call, data});
        window()->Timer1_Timer();
    }
    // The engine reports ZR2AB connected.
    void connectStation() { tick('c', "ZR2AB", "*** CONNECTED With Station ZR2AB\r"); }
    QString caption() { return window()->windowTitle(); }
};

} // namespace zr
