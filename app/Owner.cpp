#include "app/Owner.h"

#include "rig/RigControlfrm.h"

namespace zr {

Owner::Owner(Platform p, QObject* parent) : QObject(parent), Station(p)
{
    startRigControl = [this] { window<RigControlfrm>()->Command1_Click(); };
    // Not loaded means not polling: nothing to tune.
    rigChangeFrequency = [this](float& mhz) {
        if (isLoaded<RigControlfrm>())
            window<RigControlfrm>()->ChangeFrequency(mhz);
    };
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
