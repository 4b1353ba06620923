#pragma once
// A rig of one entry polled through the fake port of COM 1, with a band plan
// whose 20 m CW segment asks for "CW" and the poll timer too slow to tick
// during a test; what was written since, with the fake clock's time of each
// write, and the message boxes since.

#include "tests/rig/RigStation.h"
#include "tests/rig/ShownBytes.h"

#include <QTimer>

namespace zr {

struct TunedRig : RigStation {
    explicit TunedRig(const char* entry)
    {
        shown();
        choose(entry);
        click("Command1");
        rig()->tmrGetData->setInterval(3600 * 1000);   // no poll tick during a test
        rig()->RigBandPlan = {{"20", "E", "CW", 14.0f, 14.15f}};
        since = peer(1)->writes.size();
        start = t.fake.clock.mono;
        dialogsBefore = t.fake.dialogs.shown.size();
    }
    // The message boxes since the rig started polling, as "title: text".
    QStringList dialogs()
    {
        QStringList out;
        for (qsizetype i = dialogsBefore; i < t.fake.dialogs.shown.size(); ++i)
            out << t.fake.dialogs.shown[i].title + QStringLiteral(": ")
                       + t.fake.dialogs.shown[i].text;
        return out;
    }
    // The writes since the rig started polling (or since the last mark), each
    // as "<ms after>:<bytes>".
    QString writes()
    {
        QStringList out;
        const auto& p = *peer(1);
        for (qsizetype i = since; i < p.writes.size(); ++i)
            out << QStringLiteral("%1:%2").arg(p.writeTimes[i] - start).arg(shownBytes(p.writes[i]));
        return out.join(QLatin1Char('|'));
    }
    // Starts the writes and times afresh from now.
    void mark()
    {
        since = peer(1)->writes.size();
        start = t.fake.clock.mono;
    }
    qsizetype since = 0;
    std::int64_t start = 0;
    qsizetype dialogsBefore = 0;
};

} // namespace zr
