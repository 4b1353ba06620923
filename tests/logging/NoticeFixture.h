#pragma once
// What the tests of messages beside typing share: one keyboard clock for
// the whole run that the key path's clock follows, lateMs ahead (keys typed
// now arrive that much later, as a busy machine hands them over); the
// notices up; and an in-state station whose messages that open by
// themselves are notices, with a CW keying port on the fake key line 3.

#include "keying/CWFrm.h"
#include "platform/RealPlatform.h"
#include "tests/logging/EntryFixture.h"
#include "tests/support/KeyScript.h"
#include "tests/support/TypedKeys.h"
#include "ui/KeyPath.h"
#include "ui/Notices.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>

#include <algorithm>
#include <cstdint>
#include <functional>

namespace zr::entrytest {

inline test::TypedKeys& keyboard()
{
    static test::TypedKeys keys;
    return keys;
}
inline std::int64_t lateMs = 0;

// From now on the key path's monotonic clock runs with the keyboard's.
inline void keyPathFollowsKeyboard()
{
    const std::uint32_t start = keyboard().nowMs();
    KeyPath::instance()->setClock(
        [start] { return 1000000 + std::int64_t(std::uint32_t(keyboard().nowMs() - start)) + lateMs; });
}

inline QList<QWidget*> notices() { return KeyPath::instance()->notices(); }
inline QMessageBox* newest()
{
    return notices().isEmpty() ? nullptr : qobject_cast<QMessageBox*>(notices().back());
}
// Waits for the newest notice to be on the screen.
inline bool newestShown()
{
    return QTest::qWaitFor([] { return newest() && KeyPath::instance()->shownMs(newest()); }, StateWaitMs);
}

struct NoticeStationBase {
    Notices board;
    RealDialogs dialogs;
    TestStation s;

    explicit NoticeStationBase(const QVector<LogRecord>& log) : s(log)
    {
        dialogs.setNoticeBoard(&board);
        s.t.owner.platform.dialogs = &dialogs;
        s.t.fake.settings.save("Corvane_Software", "Ports", "COM3", "/dev/ttyUSB0");
        CWFrm* cw = s.t.owner.window<CWFrm>();
        cw->findChild<QRadioButton*>("Option1")->setChecked(true);   // RTS
        cw->findChild<QLineEdit*>("Text10")->setText("3");
        cw->sender().CWSetup();
    }

    // The window active, the cursor in the call box.
    bool ready()
    {
        if (!QTest::qWaitForWindowActive(s.w, StateWaitMs))
            return false;
        s.call()->setFocus();
        return true;
    }

    // A pause after a notice came on the screen counts from then (its time on
    // the key path's clock); -1: from the key before.
    std::int64_t pauseFrom = -1;

    // Types a key script (tests/support/KeyScript.h) at 50 ms a key, its keys
    // as characters. A step of the test's own words goes to act once the keys
    // before it are typed; false from act (or words and no act) stops it.
    bool type(const QString& script, const std::function<bool(const test::ScriptStep&)>& act = {})
    {
        QWindow* window = s.w->windowHandle();
        std::uint32_t gap = 0;
        QString run;
        const auto typeRun = [&] {
            if (run.isEmpty())
                return true;
            const bool typed = keyboard().type(window, run, 50, gap);
            run.clear();
            gap = 0;
            return typed;
        };
        pauseFrom = -1;
        for (const test::ScriptStep& k : test::keyScript(script)) {
            if (k.kind == test::ScriptStep::Kind::Key) {
                if (k.text.size() != 1 || k.modifiers != Qt::NoModifier)
                    return false;   // typed here as characters
                run += k.text;
                pauseFrom = -1;
                continue;
            }
            if (!typeRun())
                return false;
            if (k.kind == test::ScriptStep::Kind::Gap) {
                const std::int64_t now = KeyPath::instance()->nowMs() - lateMs;
                const std::int64_t after = pauseFrom >= 0 ? pauseFrom : now;
                gap = std::uint32_t(std::max<std::int64_t>(0, k.ms - 50 + after - now));
                pauseFrom = -1;
            } else if (!act || !act(k)) {
                return false;
            }
        }
        return typeRun();
    }
};

} // namespace zr::entrytest
