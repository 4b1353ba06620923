#include "platform/NetworkModule.h"

#include "platform/AgwTcpEngine.h"
#include "platform/Platform.h"
#include "platform/QtTcpSocket.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QTimer>

namespace zr {

namespace {

using ModuleTable = const NetworkModule* (*)();

struct LoadedModule {
    const NetworkModule* table = nullptr;
    QString unavailable;
};

// Looked up as the sound module is: in the program's own folder, else in
// the library folder of an installed copy (<prefix>/bin/zrqso,
// <prefix>/lib/zrqso/), nowhere else.
const LoadedModule& loadedModule()
{
    static const LoadedModule module = []() -> LoadedModule {
        const QString name = QStringLiteral(ZR_NET_MODULE_NAME);
        const QDir own(QCoreApplication::applicationDirPath());
        const QString places[] = {own.filePath(name),
                                  QDir::cleanPath(own.filePath(QStringLiteral("../lib/zrqso/") + name))};
        QStringList faults;
        for (const QString& path : places) {
            if (!QFileInfo::exists(path))
                continue;
            // Never unloaded: connections made by it may live to the end.
            QLibrary library(path);
            if (auto table = reinterpret_cast<ModuleTable>(library.resolve("zr_networkModule")))
                return {table(), {}};
            faults << library.errorString();
        }
        if (faults.isEmpty())
            faults << QStringLiteral("%1 is neither in %2 nor in %3")
                          .arg(name, QDir::toNativeSeparators(own.path()),
                               QDir::toNativeSeparators(QFileInfo(places[1]).path()));
        const QString text = QStringLiteral("Network links are unavailable: %1. Telnet and AGW spotting cannot "
                                            "connect.")
                                 .arg(faults.join(QStringLiteral("; ")));
        qWarning().noquote() << text;
        return {nullptr, text};
    }();
    return module;
}

// Without the module: registering always fails.
class NoPacketEngine : public PacketEngine {
public:
    std::int16_t AGWStartPoll(const QByteArray&, const QByteArray&) override { return 0; }
    std::int16_t AGWPutData(const QByteArray&, const QByteArray&, char16_t) override { return 0; }
    std::int16_t AGWGetData(QByteArray&, QByteArray&, int&, int&) override { return 0; }
    void AGWClose() override {}
    bool connectionLost() const override { return false; }
};

// The Windows socket error of a network that is down.
constexpr int NetworkDown = 10050;

} // namespace

const NetworkModule* networkModule(QString* unavailable)
{
    const LoadedModule& m = loadedModule();
    if (unavailable)
        *unavailable = m.unavailable;
    return m.table;
}

QtTcpSocket::QtTcpSocket()
{
    if (const NetworkModule* m = networkModule())
        link_.reset(m->newTcpConnection(maxTake));
    if (link_)
        link_->setEvents({[this] { Q_EMIT dataArrived(); }, [this](int number) { Q_EMIT failed(number); },
                          [this] { Q_EMIT closedByPeer(); }});
}

QtTcpSocket::~QtTcpSocket() = default;

void QtTcpSocket::close()
{
    if (link_)
        link_->close();
}

void QtTcpSocket::connectToHost(const QString& host, quint16 port)
{
    if (link_)
        link_->connectToHost(host, port);
    else   // the outcome arrives later, as from a connection
        QTimer::singleShot(0, this, [this] { Q_EMIT failed(NetworkDown); });
}

bool QtTcpSocket::isConnected() const { return link_ && link_->isConnected(); }

void QtTcpSocket::send(const QByteArray& bytes)
{
    if (link_)
        link_->send(bytes);
}

QByteArray QtTcpSocket::takeAll() { return link_ ? link_->takeAll() : QByteArray(); }

std::unique_ptr<PacketEngine> AgwTcpEngines::create()
{
    const QString app = QStringLiteral("Corvane_Software");
    const QString section = QStringLiteral("Agw");
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 8000;
    if (settings_) {
        host = settings_->get(app, section, QStringLiteral("Host"), host).trimmed();
        bool ok = false;
        const uint p = settings_->get(app, section, QStringLiteral("Port"), QStringLiteral("8000"))
                           .trimmed().toUInt(&ok);
        if (ok && p > 0 && p <= 0xFFFF)
            port = quint16(p);
        if (host.isEmpty())
            host = QStringLiteral("127.0.0.1");
    }
    if (const NetworkModule* m = networkModule())
        return std::unique_ptr<PacketEngine>(m->newPacketEngine(host, port));
    return std::make_unique<NoPacketEngine>();
}

} // namespace zr
