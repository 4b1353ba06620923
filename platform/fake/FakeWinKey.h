#pragma once
// A WinKey keyer in process: every call of every keyer it creates is
// recorded as a line ("open 3", "char 65", "wpm 18", "leadtail 1 2", ...);
// open answers as scripted; the status answers come from a queue, then
// `status`.

#include "platform/WinKey.h"

#include <QQueue>
#include <QStringList>

namespace zr {

class FakeWinKeyers : public WinKeyers {
public:
    QStringList calls;
    std::int32_t openCode = WkSuccess;
    std::uint8_t openVersion = 23;
    QQueue<std::int32_t> statuses;
    std::int32_t status = 0;
    bool open = false;   // as the last open / close left it
    std::unique_ptr<WinKeyer> create() override;
};

} // namespace zr
