#include "keying/BlindFrm.h"

#include "app/Owner.h"

#include <QCloseEvent>
#include <algorithm>

BlindFrm::BlindFrm(zr::Owner& owner, QWidget* parent) : QDialog(parent), owner_(owner)
{
    setObjectName(QStringLiteral("BlindFrm"));
    if (owner_.platform.audio)
        MMControl1 = owner_.platform.audio->newPlayer();
}

BlindFrm::~BlindFrm()
{
    // Unloading closes the wave device.
    if (MMControl1)
        MMControl1->close();
}

void BlindFrm::closeEvent(QCloseEvent* event)
{
    if (MMControl1)
        MMControl1->close();
    QDialog::closeEvent(event);
}

void BlindFrm::BlindKeyPhone(const QString& q)
{
    if (!MMControl1)
        return;
    MMControl1->close();
    if (q.isEmpty())
        return;
    MMControl1->play(owner_.workFile(q + QStringLiteral(".wav")));
}

bool BlindFrm::isPromptPlaying() const { return MMControl1 && MMControl1->isPlaying(); }

void BlindFrm::waitForPrompt(int maxMs)
{
    if (MMControl1)
        MMControl1->waitForEnd(std::min(maxMs, PromptWaitLimitMs));
}
