#pragma once
// The keyers' settings files and the rules of their settings boxes, without
// widgets.
//   "cw.txt"    (working folder) 18 values: the CW keyer
//   "wave2.txt" (working folder) 13 values: the voice keyer
//   "WK.txt"    (data folder)     8 values: the WinKey keyer (6 are enough)
// Each is one value a line: texts in double quotes, numbers bare, CR LF.

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace zr {

// The numeric test the settings boxes use: the whole text, blanks at both
// ends allowed, is a number in the user's or the C locale, or a "&H" (hex)
// or "&O" (octal) number.
std::optional<double> numericValue(const QString& text);
inline bool isKeyerNumber(const QString& text) { return numericValue(text).has_value(); }

// A number as a plain text ("14", "-3", "2.5").
QString plainNumber(double v);

// ---- "cw.txt" ----
struct CwKeyerSettings {
    std::array<QString, 9> messages;   // Text1 .. Text9 (F1 .. F9)
    QString serialPort = "0";          // Text10
    QString wpm = "13";                // Text11
    QString f10Message;                // Text12
    QString f11Message;                // Text13
    QString wordSpace = "0";           // txtSpace
    int cwInterface = 0;               // CwInterface
    QString parallelPort = "&H378";    // Text14
    int echo = 1;                      // Check1 (0 or 1)
    QString repeatSeconds = "0";       // txtCWLoop
};

// Reads values in file order into s, stopping at the first value that is
// missing or unreadable; returns how many were read (18 when complete). An
// empty F9 message reads as "VVV DE ".
int readCwSettings(const QByteArray& data, CwKeyerSettings& s);
QByteArray writeCwSettings(const CwKeyerSettings& s);
constexpr int CwSettingsValues = 18;

// ---- "wave2.txt" ----
struct VoiceKeyerSettings {
    std::array<QString, 9> waveFiles;  // Text1 .. Text9 (F1 .. F9)
    QString pttPort = "0";             // Text10
    int pttLine = 0;                   // 0 RTS, 1 DTR, 2 printer port; others keep the choice
    QString repeatSeconds = "0";       // txtPHLoop
    QString parallelPort = "&H378";    // Text11
};

int readVoiceSettings(const QByteArray& data, VoiceKeyerSettings& s);
QByteArray writeVoiceSettings(const VoiceKeyerSettings& s);   // wave files trimmed
constexpr int VoiceSettingsValues = 13;

// ---- "WK.txt" ----
struct WinKeySettings {
    int comPort = 0;            // WinKeyComPort
    QString wpm = "18";         // txtWKWPM
    QString weight = "50";      // txtWeight
    QString leadIn = "0";       // txtLeadIn
    QString tail = "0";         // txtTail
    QString ratio = "50";       // txtRatio
    int pinConfig = 6;          // WinKeyPinConfig
    int mode = 0;               // WinKeyMode
};

// Returns the values read; 6, 7 and 8 are complete files (the last two
// values are optional), fewer is a damaged file.
int readWinKeySettings(const QByteArray& data, WinKeySettings& s);
QByteArray writeWinKeySettings(const WinKeySettings& s);

// ---- rules of the settings boxes ----

// Repeat pause in seconds: a number from 0 up to, not including, 60 gives its
// interval in milliseconds; anything else gives "0" and 0 ms.
struct RepeatPause {
    QString text;
    int intervalMs = 0;
};
RepeatPause checkRepeatPause(const QString& text);

// The word-space box: a number below -8 becomes "-8".
QString clampWordSpace(const QString& text);
// "Less" / "More": the number minus / plus one (a non-number becomes "0").
QString stepWordSpace(const QString& text, int step);
// "Faster" / "Slower": the speed plus / minus one; nothing for a non-number.
std::optional<QString> stepSpeed(const QString& text, int step);

// Leaving a WinKey box. text is what the box shows afterwards; value, when
// set, is what goes to the keyer.
struct WinKeyBoxResult {
    QString text;
    std::optional<int> value;
};
// Speed and weight (0 .. 99, resets "18" / "50") and ratio (32 .. 67, reset "50").
WinKeyBoxResult checkWinKeyRange(const QString& text, int low, int high, const QString& reset);
// Lead-in and tail: both must be numbers of at most 255; otherwise the box
// being left becomes "0". value is set (1) when both are sent.
struct LeadTailResult {
    QString leftText;   // the box being left
    std::optional<int> leadIn, tail;
};
LeadTailResult checkLeadTail(const QString& leftText, const QString& otherText, bool leftIsLeadIn);
// The port box: a non-number becomes "0"; the port is the value, 0 above 255.
struct PortResult {
    QString text;
    int port = 0;
};
PortResult checkWinKeyPort(const QString& text);

// Characters a settings box lets through.
bool isQuoteChar(QChar c);

} // namespace zr
