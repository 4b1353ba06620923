#pragma once
// The 64 sections a home-state station can work for a multiplier: the 50
// states (the home state "ZR" among them, which never counts), DC and the
// Canadian provinces and territories. Rows are 1-based, in board order.

#include <QString>

namespace zr {

struct SectionRow {
    const char* code;
    const char* name;
};

inline constexpr int SectionCount = 64;
inline constexpr const char* HomeSectionCode = "ZR";

// Row 1..64 of the section table; row 0 (and any other number) is empty.
const SectionRow& sectionRow(int row);
QString sectionCode(int row);
QString sectionName(int row);

// The first row 1..64 whose code equals code, letter case ignored; 0 when none.
int sectionRowOf(const QString& code);

} // namespace zr
