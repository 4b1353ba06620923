/*
 * Loads the network library on first use and hands its function table to whoever needs a
 * connection. A failed load leaves a null table with the reason beside it, so later callers get
 * the same answer without another attempt. Packet engines are made through that table with the
 * host and port from the settings; when it is null, a substitute engine refuses every registration
 * and carries the reason.
 */
#include "platform/NetworkModule.h"

#include "platform/AgwTcpEngine.h"
#include "platform/OwnModule.h"
#include "platform/Platform.h"

#include <QDebug>

namespace zr {

namespace {

using ModuleTable = const NetworkModule* (*)();

struct LoadedModule {
    const NetworkModule* table = nullptr;
    QString unavailable;
};

// Looked up as every module of the program's own (platform/OwnModule.h).
const LoadedModule& loadedModule()
{
    // The static's initialiser runs once even if threads arrive together, so a failed load is
    // warned of once and not retried in this run.
    static const LoadedModule module = []() -> LoadedModule {
        const OwnModuleSymbol found = resolveOwnModule(QStringLiteral(ZR_NET_MODULE_NAME), "zr_networkModule");
        if (found.symbol)
            return {reinterpret_cast<ModuleTable>(found.symbol)(), {}};
        const QString text = QStringLiteral("Network links are unavailable: %1. Telnet and AGW spotting cannot "
                                            "connect.")
                                 .arg(found.fault);
        qWarning().noquote() << text;
        return {nullptr, text};
    }();
    return module;
}

// Without the module: registering always fails, and says why.
class NoPacketEngine : public PacketEngine {
public:
    explicit NoPacketEngine(QString unavailable) : unavailable_(std::move(unavailable)) {}
    std::int16_t AGWStartPoll(const QByteArray&, const QByteArray&) override { return 0; }
    std::int16_t AGWPutData(const QByteArray&, const QByteArray&, char16_t) override { return 0; }
    std::int16_t AGWGetData(QByteArray&, QByteArray&, int&, int&) override { return 0; }
    void AGWClose() override {}
    bool connectionLost() const override { return false; }
    QString unavailable() const override { return unavailable_; }

private:
    QString unavailable_;
};

} // namespace

const NetworkModule* networkModule(QString* unavailable)
{
    const LoadedModule& m = loadedModule();
    // Written on success too, which clears any old text of the caller's.
    if (unavailable)
        *unavailable = m.unavailable;
    return m.table;
}

std::unique_ptr<PacketEngine> AgwTcpEngines::create()
{
    const QString app = QStringLiteral("Corvane_Software");
    const QString section = QStringLiteral("Agw");
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 8000;
    if (settings_) {
        host = settings_->get(app, section, QStringLiteral("Host"), host).trimmed();
        bool ok = false;
        // Parsed wider than a port so that the range test works: 70000 is rejected and 8000 stays,
        // where the cast alone would give 4464.
        const uint p = settings_->get(app, section, QStringLiteral("Port"), QStringLiteral("8000"))
                           .trimmed().toUInt(&ok);
        if (ok && p > 0 && p <= 0xFFFF)
            port = quint16(p);
        if (host.isEmpty())
            host = QStringLiteral("127.0.0.1");
    }
    QString unavailable;
    // The caller owns the engine, whose code lies in the module and needs it loaded until the
    // engine is destroyed.
    if (const NetworkModule* m = networkModule(&unavailable))
        return std::unique_ptr<PacketEngine>(m->newPacketEngine(host, port));
    return std::make_unique<NoPacketEngine>(unavailable);
}

} // namespace zr
