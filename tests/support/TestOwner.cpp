/*
 * Sets up an owner whose working folder lies in a temporary folder, on fake platform services, for
 * tests to fill and inspect. The constructor wires the two together, and the station file methods
 * then work on the fake platform's current folder. makeLoggingStation builds on copyData and
 * makeUserFolders before it sets the preferences.
 */
#include "tests/support/TestOwner.h"

#include "ui/ButtonKeys.h"
#include "ui/FontSubstitutes.h"

#include <QDir>
#include <QFile>

namespace zr {

QString shippedDataDir() { return QStringLiteral(ZR_DATA_DIR); }

TestOwner::TestOwner() : fake(dir.path()), owner(fake.platform())
{
    owner.WorkDir = fake.env.current;
    // The lambda keeps this, so the object must stay where it was made.
    owner.exitProgram = [this](int code) { exitCode = code; };
    // The windows' fonts and keys as the program has them.
    installFontSubstitutes();
    installEnterPressesButtons();
}

TestOwner::~TestOwner() = default;

QString TestOwner::stationFile(const QString& name) const
{
    return QDir(fake.env.current).filePath(name);
}

void TestOwner::writeStationFile(const QString& name, const QByteArray& bytes) const
{
    QFile f(stationFile(name));
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QByteArray TestOwner::readStationFile(const QString& name) const
{
    // A missing file and an empty one both give an empty array.
    QFile f(stationFile(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestOwner::copyData(const QStringList& names) const
{
    for (const QString& n : names) {
        // QFile::copy does not overwrite, so an earlier copy has to go first.
        QFile::remove(stationFile(n));
        QFile::copy(QDir(shippedDataDir()).filePath(n), stationFile(n));
        // The copy takes over the source's permissions; a read-only source tree would otherwise
        // leave a file the test cannot write.
        QFile(stationFile(n)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
}

void TestOwner::makeUserFolders()
{
    const QString base = fake.env.documents + "/Corvane Software";
    owner.DataDir = base + "/Kerrowan";
    owner.SharedDir = base + "/Shared";
    // mkpath makes the parents too, so this also creates DataDir itself.
    QDir().mkpath(owner.DataDir + "/BACKUP");
    QDir().mkpath(owner.SharedDir);
}

void TestOwner::makeLoggingStation(bool inState)
{
    copyData({QStringLiteral("county2.txt")});
    makeUserFolders();
    Preferences& p = owner.prefs;
    p.OwnCall = QStringLiteral("K0ZZ");
    p.OwnCounty = QStringLiteral("Alderwick");
    p.CurrentMode = QStringLiteral("CW");
    p.CurrentBand = QStringLiteral("20");
    p.FormSizePercent = 100;
    p.PartyState = QStringLiteral("ZR");
    p.IsOutOfState = inState ? 0 : 1;
    p.RigType = QStringLiteral("None");
}

} // namespace zr
