#pragma once
// The contest figures of the logging window: contact points, contacts per
// mode, counties worked and still to work, and for an in-state station the
// sections (states, provinces, DC) and DX countries worked; the multipliers
// and the score built from them.
//
// Every record counts the same way whether the whole log is recounted or a
// contact has just been logged: countRecord() says how a record counts and
// ContestFigures::add() applies it, for both paths.

#include "logging/DxLists.h"
#include "logging/SectionTable.h"
#include "logging/SortedNames.h"
#include "logstore/LogStore.h"
#include "logstore/RefTables.h"

#include <QString>
#include <array>

namespace zr {

enum class ModeTally { Phone, Cw, Digital };

// Points of one contact: 2 in mode "PH", 3 in any other mode.
int contactPoints(const QString& mode);
// Which mode count a contact adds to: "PH" phone, "CW" CW, anything else digital.
ModeTally modeTally(const QString& mode);

// How one log record counts.
struct RecordCount {
    int points = 0;
    ModeTally mode = ModeTally::Digital;
    QString county;        // the county worked; empty when none
    int sectionRow = 0;    // in-state: the section row it marks (1..64), 0 = none
    QString dxCountry;     // in-state: the DX country worked; empty when not DX
    int dxBand = -1;       // in-state: the band's DX list (0..6), -1 = none
};
RecordCount countRecord(const LogRecord& record, bool inState);

// What one add() changed, so a window can bring just those displays up to date.
struct FigureChanges {
    int workedInsertedAt = -1;   // row added to the worked county list
    int toGoRemovedAt = -1;      // row removed from the still-to-work list
    int sectionMarked = 0;       // section row newly marked worked
    int dxInsertedAt = -1;       // row added to the all-band DX list
    int dxBandAdded = -1;        // band DX list that grew
};

class ContestFigures {
public:
    bool inState = true;

    float QsoPoints = 0;
    float PhoneQsoCount = 0;
    float CwQsoCount = 0;
    float DigitalQsoCount = 0;

    std::array<bool, SectionCount + 1> SectionWorked{};   // rows 1..64
    int SectionsWorkedCount = 0;

    SortedNames CountiesWorked;   // worked list
    SortedNames CountiesToGo;     // still-to-work list
    SortedNames DxCountries;      // in-state: DX countries on any band
    BandDxLists BandDx;           // in-state: DX countries per band

    // Every count 0, the still-to-work list holds the county table, the
    // worked and DX lists are empty.
    void reset(const CountyTable& counties);
    // Counts one record.
    FigureChanges add(const LogRecord& record);
    // reset() and then add() for records 1..LogCount.
    void recount(const LogStore& log, const CountyTable& counties);

    // Multipliers: in-state the counties worked, the sections worked and one
    // for DX when any DX country has been worked; out-of-state the counties.
    int multipliers() const;
    // Multipliers times points (without bonus).
    double score() const;
};

// A whole number grouped in threes by the locale's thousands separator, a
// single 0 for zero (the "###,##0" form of the score panel).
QString groupedNumber(double value);

// The texts of the score panel and the list headings.
struct ScoreTexts {
    QString lblTotCon;     // phone contacts
    QString lblSectogo;    // CW contacts
    QString lblTotSec;     // multipliers
    QString lblTotScore;   // score
    QString Label15;       // in-state: "States and Provinces Worked: n"
};
ScoreTexts scoreTexts(const ContestFigures& f);

QString workedHeading(const ContestFigures& f);   // "Cnty Wkd - n" / "Counties Worked - n"
QString toGoHeading(const ContestFigures& f);     // "Cnty Rem - n" / "Counties To Go - n"
QString dxHeading(const ContestFigures& f);       // "DX All - n"

// The state board's hover text for a section row: its name, two spaces,
// "    Total =" and the number of records with that code, one blank before it.
QString sectionHoverText(int row, const LogStore& log);

} // namespace zr
