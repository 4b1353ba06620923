#pragma once
// The generators of the shipped data files. Each function writes its files
// into a folder and returns an empty text on success, else what went wrong.
// The files are Latin-1 text with CR LF lines (the sequential format of
// logstore/SeqFile.h) unless said otherwise.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace zr::datagen {

// "arrlpre2.txt", "ADIFCnt.txt" and "cty-NOTICE.txt" from the country file
// cty.csv.
QString writePrefixTables(const QString& outDir, const QString& ctyCsvPath);

// "county2.txt", the county map picture "CountyMapZR.png" and its label
// table "CountyMapZR.txt".
QString writeCountyData(const QString& outDir);

// "states.txt".
QString writeStateTable(const QString& outDir);

// "BandPlan.txt", the frequency privileges of the licence classes.
QString writeBandPlan(const QString& outDir);

// The settings files of a first start: "QSOpref.txt", an empty "log.txt",
// "cw.txt" and "wave2.txt".
QString writeFirstStartFiles(const QString& outDir);

// One county of the home state.
struct County {
    QString name;    // full name, without the state code
    QString abbrev;  // upper case, at most 4 characters
};

// The counties in file order (alphabetical by name).
const std::vector<County>& counties();
// Empty when the county list keeps its rules (unique names and
// abbreviations, abbreviations short, upper case and no prefix of another
// county's name), else the first rule broken.
QString checkCounties(const std::vector<County>& list);

// Writes bytes to outDir/name.
QString writeOut(const QString& outDir, const QString& name, const QByteArray& bytes);

// The entry point shared by the generator programs: runs fn with the
// command-line arguments and prints its error.
int runGenerator(int argc, char** argv, int wantedArgs, const char* usage,
                 QString (*fn)(const QStringList& args));

} // namespace zr::datagen
