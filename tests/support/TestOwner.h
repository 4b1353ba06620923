#pragma once
// A fresh owner in a temporary folder, with fake platform services.
//   TestOwner t;                 // empty station folder
//   t.copyData({"county2.txt"}); // shipped data files copied in
//   t.owner.log ...

#include "app/Owner.h"
#include "platform/fake/FakePlatform.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace zr {

struct TestOwner {
    TestOwner();
    ~TestOwner();

    QTemporaryDir dir;
    FakePlatform fake;
    Owner owner;
    int exitCode = -1;   // set when the program would have ended

    // Paths in the station (working) folder.
    QString stationFile(const QString& name) const;
    void writeStationFile(const QString& name, const QByteArray& bytes) const;
    QByteArray readStationFile(const QString& name) const;
    // Copies shipped files from data/ into the station folder.
    void copyData(const QStringList& names) const;
    // Creates the data and shared folders and points the owner at them.
    void makeUserFolders();
    // The usual station for a logging window test: the county table copied
    // in, the user folders made, and K0ZZ in Alderwick county of the home
    // state ZR, on 20 m CW, at full form size, without a rig, logging in or
    // out of the state as asked. A test sets what it needs otherwise after.
    void makeLoggingStation(bool inState);
};

// The shipped data folder of the source tree.
QString shippedDataDir();

} // namespace zr
