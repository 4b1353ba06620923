#pragma once
// A station with the in-state logging window loaded and the rig window at
// hand, for the rig window's tests: controls by name, clicks, and the fake
// port of COM n.

#include "app/Form1.h"
#include "logging/LoggingWindow.h"
#include "platform/QtSerialPort.h"
#include "rig/RigControlfrm.h"
#include "tests/support/TestOwner.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

namespace zr {

struct RigStation {
    TestOwner t;
    LoggingWindow* logging = nullptr;

    // rigCntrl: the settings file's bytes, none when empty; rigType: the
    // preferences' entry, whose Test the logging window's load runs.
    explicit RigStation(const QByteArray& rigCntrl = {}, const QString& rigType = "None")
    {
        t.makeLoggingStation(true);
        t.owner.prefs.RigType = rigType;
        t.writeStationFile("log.txt", QByteArray());
        if (!rigCntrl.isEmpty())
            t.writeStationFile("RigCntrl.txt", rigCntrl);
        t.fake.dialogs.messageAnswers.enqueue(MsgResult::Yes);   // "Open existing log?"
        logging = t.owner.window<Infrm>();
        logging->show();
    }

    RigControlfrm* rig() { return t.owner.window<RigControlfrm>(); }
    // The rig window, shown.
    RigControlfrm* shown()
    {
        RigControlfrm* w = rig();
        w->show();
        return w;
    }
    template <class T> T* child(const char* name)
    {
        T* c = rig()->findChild<T*>(QString::fromLatin1(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    QString text(const char* label) { return child<QLabel>(label)->text(); }
    bool checked(const char* name) { return child<QAbstractButton>(name)->isChecked(); }
    // Clicks a button near its left edge, where an option's or a check box's
    // indicator is.
    void click(const char* name)
    {
        QAbstractButton* b = child<QAbstractButton>(name);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(qMin(8, b->width() / 2), b->height() / 2));
    }
    // Clicks an entry of the list.
    void choose(const char* entry)
    {
        auto* list = child<QListWidget>("List1");
        QListWidgetItem* item = list->findItems(QString::fromLatin1(entry), Qt::MatchExactly).value(0);
        if (!item)
            qFatal("no entry %s", entry);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }
    // COM n on a real device (a pty): the ports then open through QSerialPort.
    std::unique_ptr<QtSerialPorts> realPorts;
    void mapRealPort(int com, const QString& device)
    {
        realPorts = std::make_unique<QtSerialPorts>(&t.fake.settings);
        t.owner.platform.serialPorts = realPorts.get();
        t.fake.settings.save("Corvane_Software", "Ports", QStringLiteral("COM%1").arg(com), device);
    }
    std::shared_ptr<FakeSerialPeer> peer(int com) { return t.fake.serialPorts.peer(com); }
    bool polling() { return rig()->isPolling(); }
};

} // namespace zr
