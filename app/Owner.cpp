#include "app/Owner.h"

#include "keying/CWFrm.h"
#include "keying/PhoneFrm.h"
#include "keying/frmWinKey.h"
#include "logging/LogWords.h"
#include "logging/LoggingWindow.h"
#include "rig/RigControlfrm.h"
#include "spotting/PacketSpotfrm.h"
#include "spotting/SpectrumMap.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace zr {

Owner::Owner(Platform p, QObject* parent) : QObject(parent), Station(p)
{
    tell = std::make_unique<LogWords>(*this);
    startRigControl = [this] { window<RigControlfrm>()->Command1_Click(); };
    // The spotting window answers once it is loaded; asking loads it.
    showPacketSpot = [this] {
        PacketSpotfrm* w = window<PacketSpotfrm>();
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->show();
        w->raise();
        w->activateWindow();
    };
    spotListChosen = [this] { return window<PacketSpotfrm>()->listChosen(); };
    spotConnectionType = [this] {
        const QString type = window<PacketSpotfrm>()->listText();
        return type.isEmpty() ? SpotNone : type;
    };
    // The system ending the program: the key line and the voice keyer let go
    // at once.
    stopKeyingAtOnce = [this] {
        if (isLoaded<CWFrm>())
            window<CWFrm>()->sender().releaseLine();
        if (isLoaded<PhoneFrm>())
            window<PhoneFrm>()->releaseAll();
    };
    // The spectrum map: each showing loads it afresh and unloads it when the
    // modal display ends; asking whether it is shown never loads it.
    showSpectrumMap = [this] {
        QPointer<SpectrumMap> map(window<SpectrumMap>());
        map->exec();
        if (map)
            unload(map);
    };
    spectrumMapVisible = [this] { return isLoaded<SpectrumMap>() && window<SpectrumMap>()->isVisible(); };
    spectrumMapLabelDisplay = [this] {
        if (isLoaded<SpectrumMap>())
            window<SpectrumMap>()->BandMapLabelDisplay();
    };
    // Not loaded means not polling: nothing to tune.
    rigChangeFrequency = [this](float& mhz) {
        if (isLoaded<RigControlfrm>())
            window<RigControlfrm>()->ChangeFrequency(mhz);
    };
    wireKeyerToLogging();
}

void Owner::wireKeyerToLogging()
{
    // The CW keyer reaches the running logging window: Outfrm out of state,
    // else Infrm; nothing while that window is not loaded.
    auto active = [this]() -> LoggingWindow* {
        if (prefs.IsOutOfState == 1)
            return isLoaded<Outfrm>() ? static_cast<LoggingWindow*>(window<Outfrm>()) : nullptr;
        return isLoaded<Infrm>() ? static_cast<LoggingWindow*>(window<Infrm>()) : nullptr;
    };
    keying.activeCallText = [active] {
        LoggingWindow* w = active();
        QLineEdit* call = w ? w->control<QLineEdit>(QStringLiteral("txtCall")) : nullptr;
        return call ? call->text() : QString();
    };
    keying.activeMains = [active] {
        if (LoggingWindow* w = active())
            w->Mains();
    };
    keying.activeStatus = [active](const QString& text) {
        if (LoggingWindow* w = active())
            if (QLabel* l = w->label(QStringLiteral("lblDialog")))
                l->setText(text);
    };
    // The WinKey keyer lives in its window, loaded on first use.
    keying.WKTransmit = [this] { window<frmWinKey>()->WKTransmit(); };
    keying.wk_clearbuf = [this] { window<frmWinKey>()->keyer().wk_clearbuf(); };
    keying.wk_getstatus = [this] { return window<frmWinKey>()->keyer().wk_getstatus(); };
    keying.wk_backspace = [this] { window<frmWinKey>()->keyer().wk_backspace(); };
    keying.wk_wpm = [this](int wpm) { window<frmWinKey>()->keyer().wk_wpm(std::uint8_t(wpm)); };
}

Owner::~Owner()
{
    // Windows have no parent: the owner unloads whatever is still loaded, in
    // the order they were loaded.
    for (auto& [type, w] : windows_)
        delete w.data();
    for (const QPointer<QWidget>& w : unloading_)
        delete w.data();
}

void Owner::closeForSystem()
{
    if (isLoaded<Infrm>())
        window<Infrm>()->closeForSystem();
    else if (isLoaded<Outfrm>())
        window<Outfrm>()->closeForSystem();
    else if (exitProgram)
        exitProgram(0);
}

QWidget* Owner::find(const std::type_info& type) const
{
    for (const auto& [t, w] : windows_)
        if (t == std::type_index(type) && !w.isNull())
            return w.data();
    return nullptr;
}

void Owner::unload(QWidget* window)
{
    if (!window)
        return;
    window->hide();
    // The window is gone for every caller at once; the object itself goes
    // when control is back in the event loop, since the unload may be asked
    // for from inside one of the window's own handlers.
    std::erase_if(windows_, [window](const auto& slot) {
        return slot.second.isNull() || slot.second.data() == window;
    });
    unloading_.emplace_back(window);
    window->deleteLater();
}

} // namespace zr
