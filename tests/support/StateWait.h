#pragma once
// How long a test waits for the state it checks before it gives up.
//
// A wait ends as soon as its state is there, so only a failing test waits
// this long; the bound is there for a sanitizer build on a machine that runs
// many times more work than it has cores, where a window's first paint or a
// peer's answer can take many seconds. Every test file gets this header
// before its own code (tests/CMakeLists.txt), and Qt's QTRY_* macros without
// a timeout wait StateWaitMs instead of Qt's 5 seconds. A test that waits in
// another way (a window shown, a signal) passes StateWaitMs too. A program the
// test runs to its end (a generator, a decoder, another copy of the logger)
// is waited for until it ends: its work grows with the machine's load, and
// the test's own time limit catches one that hangs.

#include <QtTest/qtestcase.h>

namespace zr {

constexpr int StateWaitMs = 30000;

} // namespace zr

#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#undef QTRY_COMPARE_EQ
#undef QTRY_COMPARE_NE
#undef QTRY_COMPARE_LT
#undef QTRY_COMPARE_LE
#undef QTRY_COMPARE_GT
#undef QTRY_COMPARE_GE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, zr::StateWaitMs)
#define QTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, zr::StateWaitMs)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, zr::StateWaitMs)
#define QTRY_COMPARE_EQ(left, right) QTRY_COMPARE_EQ_WITH_TIMEOUT(left, right, zr::StateWaitMs)
#define QTRY_COMPARE_NE(left, right) QTRY_COMPARE_NE_WITH_TIMEOUT(left, right, zr::StateWaitMs)
#define QTRY_COMPARE_LT(left, right) QTRY_COMPARE_LT_WITH_TIMEOUT(left, right, zr::StateWaitMs)
#define QTRY_COMPARE_LE(left, right) QTRY_COMPARE_LE_WITH_TIMEOUT(left, right, zr::StateWaitMs)
#define QTRY_COMPARE_GT(left, right) QTRY_COMPARE_GT_WITH_TIMEOUT(left, right, zr::StateWaitMs)
#define QTRY_COMPARE_GE(left, right) QTRY_COMPARE_GE_WITH_TIMEOUT(left, right, zr::StateWaitMs)
