#pragma once
// The owner of one run: the shared state of the program and the single
// instance of each window, created on first use like a form that loads when
// it is first touched. Tests build a fresh owner in a temporary folder.

#include "keying/KeyingState.h"
#include "logging/SpotStore.h"
#include "logstore/Station.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <future>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace zr {

// The run's shared data (Station) plus the subsystems' own state, the hooks
// between them, and the single instance of each window.
class Owner : public QObject, public Station {
    Q_OBJECT
public:
    explicit Owner(Platform platform, QObject* parent = nullptr);
    ~Owner() override;

    KeyingState keying;
    QString RigFrequencyText;
    // The logo's picture, made beside the start of the window system (see
    // main()); the logo takes it, and makes it itself when there is none.
    std::future<QImage> logoPicture;
    // Starts rig control: the rig window's Test (loading the window hidden
    // first), run by the logging window's load step when RigType is not "None".
    std::function<void()> startRigControl;

    // Stops the program's own sending at once: every key line and
    // push-to-talk line released, playback stopped. Run when the system ends
    // the program; empty until the keyers are wired in.
    std::function<void()> stopKeyingAtOnce;
    // The system ends the program: the running logging window closes as
    // through its close box (see LoggingWindow::closeForSystem); with no
    // logging window yet the program just ends.
    void closeForSystem();

    // The last fifty DX spots; the running logging window fills it, the
    // spectrum map draws it.
    SpotStore spots;
    // Tunes the rig to a frequency in MHz: the rig window's ChangeFrequency,
    // which acts only while the rig is polled.
    std::function<void(float&)> rigChangeFrequency;
    // The spotting windows, each empty until that window is wired in: the
    // spotting setup's choice of the spot list (else the band map) and its
    // connection type ("None": no spotting); showing it modeless; whether the
    // spectrum map is shown, redrawing its labels, and showing it modally
    // (unloaded when it returns).
    std::function<bool()> spotListChosen;
    std::function<QString()> spotConnectionType;
    std::function<void()> showPacketSpot;
    std::function<bool()> spectrumMapVisible;
    std::function<void()> spectrumMapLabelDisplay;
    std::function<void()> showSpectrumMap;

    // Window W, created (loaded) on first use as W(owner). Its header must be
    // included where this is called.
    template <class W>
    W* window()
    {
        if (QWidget* w = find(typeid(W)))
            return static_cast<W*>(w);
        W* created = new W(*this);
        windows_.emplace_back(std::type_index(typeid(W)), QPointer<QWidget>(created));
        return created;
    }

    // Whether window W is loaded now, without loading it.
    template <class W>
    bool isLoaded() const
    {
        return find(typeid(W)) != nullptr;
    }

    // Unloads a window: it is destroyed and the next use loads it afresh.
    void unload(QWidget* window);

private:
    QWidget* find(const std::type_info& type) const;

    // Loaded windows in the order they were loaded.
    std::vector<std::pair<std::type_index, QPointer<QWidget>>> windows_;
    std::vector<QPointer<QWidget>> unloading_;   // unloaded, waiting for the event loop
    void wireKeyerToLogging();
};

} // namespace zr
