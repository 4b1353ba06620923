#pragma once
// What the tests of messages beside typing share: one keyboard clock for
// the whole run that the key path's clock follows, lateMs ahead (keys typed
// now arrive that much later, as a busy machine hands them over); the
// notices up; and an in-state station whose messages that open by
// themselves are notices, with a CW keying port on the fake key line 3.

#include "keying/CWFrm.h"
#include "platform/RealPlatform.h"
#include "tests/logging/EntryFixture.h"
#include "tests/support/TypedKeys.h"
#include "ui/KeyPath.h"
#include "ui/Notices.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>

#include <cstdint>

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
};

} // namespace zr::entrytest
