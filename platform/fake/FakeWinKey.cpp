/*
 * Plays a WinKey keyer without hardware. Each keyer logs to the factory that made it and takes its
 * answers from there, so the keyers of one factory share one log, one open flag and one status
 * queue. The factory must outlive them.
 */
#include "platform/fake/FakeWinKey.h"

namespace zr {

namespace {

class FakeWinKeyer : public WinKeyer {
public:
    explicit FakeWinKeyer(FakeWinKeyers& f) : f_(f) {}
    std::int32_t wk_open(std::uint8_t& version, std::uint8_t port) override
    {
        log(QStringLiteral("open %1").arg(port));
        // The flag may have been set by another keyer of this factory; the refused open is logged
        // all the same.
        if (f_.open) {
            version = 0;
            return WkAlreadyOpen;
        }
        version = f_.openVersion;
        // The version decides, not openCode: 23 leaves the keyer open whatever the code, 0 leaves
        // it closed.
        f_.open = version != 0;
        return f_.openCode;
    }
    void wk_close() override
    {
        log(QStringLiteral("close"));
        f_.open = false;
    }
    void wk_char(std::uint8_t code) override { log(QStringLiteral("char %1").arg(code)); }
    // Not logged. With 4 and 1 queued and status 0, the answers run 4, 1, 0, 0.
    std::int32_t wk_getstatus() override { return f_.statuses.isEmpty() ? f_.status : f_.statuses.dequeue(); }
    void wk_clearbuf() override { log(QStringLiteral("clearbuf")); }
    void wk_backspace() override { log(QStringLiteral("backspace")); }
    void wk_wpm(std::uint8_t v) override { log(QStringLiteral("wpm %1").arg(v)); }
    void wk_weight(std::uint8_t v) override { log(QStringLiteral("weight %1").arg(v)); }
    void wk_ptt_leadtail(std::uint8_t a, std::uint8_t b) override
    {
        log(QStringLiteral("leadtail %1 %2").arg(a).arg(b));
    }
    void wk_ditdah_ratio(std::uint8_t v) override { log(QStringLiteral("ratio %1").arg(v)); }
    void wk_pincfg(std::uint8_t v) override { log(QStringLiteral("pincfg %1").arg(v)); }
    void wk_setmode(std::uint8_t v) override { log(QStringLiteral("mode %1").arg(v)); }

private:
    void log(const QString& line) { f_.calls.append(line); }
    FakeWinKeyers& f_;
};

} // namespace

std::unique_ptr<WinKeyer> FakeWinKeyers::create() { return std::make_unique<FakeWinKeyer>(*this); }

} // namespace zr
