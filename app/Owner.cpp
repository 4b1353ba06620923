#include "app/Owner.h"

#include "app/Form1.h"
#include "app/frmStationID.h"
#include "keying/BlindFrm.h"
#include "keying/CWFrm.h"
#include "keying/PhoneFrm.h"
#include "keying/frmWinKey.h"
#include "logging/LoggingWindow.h"
#include "ui/Form5.h"
#include "ui/Form6.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QDir>
#include <cstdlib>

namespace zr {

Owner::Owner(Platform p, QObject* parent) : QObject(parent), platform(p)
{
    exitProgram = [](int code) { std::_Exit(code); };
    sharedPrefs.dialogs = platform.dialogs;
    wireKeyerToLogging();
}

void Owner::wireKeyerToLogging()
{
    // The CW keyer reaches the running logging window: Outfrm out of state,
    // else Infrm; nothing while that window is not loaded.
    auto active = [this]() -> LoggingWindow* {
        if (prefs.IsOutOfState == 1)
            return isOutfrmLoaded() ? static_cast<LoggingWindow*>(outfrm()) : nullptr;
        return isInfrmLoaded() ? static_cast<LoggingWindow*>(infrm()) : nullptr;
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
}

Owner::~Owner()
{
    // Windows have no parent: the owner unloads whatever is still loaded.
    for (QWidget* w : std::initializer_list<QWidget*>{
             stationId_, form1_, helpPage_, colourDialog_, infrm_, outfrm_, cwFrm_, phoneFrm_,
             winKey_, blindFrm_})
        delete w;
    for (const QPointer<QWidget>& w : unloading_)
        delete w.data();
}

QString Owner::workFile(const QString& name) const
{
    return WorkDir.isEmpty() ? name : QDir(WorkDir).filePath(name);
}

void Owner::makeWorkDirCurrent()
{
    if (!WorkDir.isEmpty() && platform.env)
        platform.env->setCurrentDir(WorkDir);
}

void Owner::unload(QWidget* window)
{
    if (!window)
        return;
    window->hide();
    // The window is gone for every caller at once; the object itself goes
    // when control is back in the event loop, since the unload may be asked
    // for from inside one of the window's own handlers.
    clearSlot(window);
    unloading_.append(QPointer<QWidget>(window));
    window->deleteLater();
}

void Owner::clearSlot(QWidget* window)
{
    auto clear = [window](auto& slot) {
        if (slot.data() == window)
            slot.clear();
    };
    clear(stationId_);
    clear(form1_);
    clear(helpPage_);
    clear(colourDialog_);
    clear(infrm_);
    clear(outfrm_);
    clear(cwFrm_);
    clear(phoneFrm_);
    clear(winKey_);
    clear(blindFrm_);
}

template <class W>
static W* load(QPointer<W>& slot, Owner& owner)
{
    if (slot.isNull())
        slot = new W(owner);
    return slot.data();
}

frmStationID* Owner::stationId() { return load(stationId_, *this); }
Form1* Owner::form1() { return load(form1_, *this); }
Form5* Owner::helpPage() { return load(helpPage_, *this); }
Form6* Owner::colourDialog() { return load(colourDialog_, *this); }
Infrm* Owner::infrm() { return load(infrm_, *this); }
Outfrm* Owner::outfrm() { return load(outfrm_, *this); }
CWFrm* Owner::cwFrm() { return load(cwFrm_, *this); }
PhoneFrm* Owner::phoneFrm() { return load(phoneFrm_, *this); }
frmWinKey* Owner::winKey() { return load(winKey_, *this); }
BlindFrm* Owner::blindFrm() { return load(blindFrm_, *this); }

} // namespace zr
