// The settings files a first start needs: the station preferences, an empty
// log, and the CW and voice keyer settings. The station is a placeholder
// in-state station ("N0CALL" in Lanyon county) for the operator to correct in
// the setup window; the keyers start with no keying interface.

#include "tools/DataGen.h"

#include "logstore/SeqFile.h"

namespace zr::datagen {

namespace {

constexpr float ZrLatitude = 35.56f;   // as in states.txt
constexpr float ZrLongitude = 79.39f;

QByteArray preferences()
{
    SeqWriter w;
    w.textLine("N0CALL")       // OwnCall
        .textLine("ZR")        // OwnSpc
        .textLine("USA")       // OwnCountry
        .textLine("ZR")        // OwnArrlSection
        .textLine("")          // OwnName
        .textLine("")          // OwnCategory
        .textLine("Lanyon")    // OwnCounty
        .textLine("")          // OwnCity
        .textLine("CW")        // CurrentMode
        .textLine("20");       // CurrentBand
    // UtcOffsetHours: 0, corrected from the computer's clock at the first start.
    w.single(0.0f).endLine();
    w.single(ZrLongitude).endLine();          // OwnLongitude
    w.single(ZrLatitude).endLine();           // OwnLatitude
    w.textLine("NA");                         // OwnContinent
    w.integer(100).endLine();                 // FormSizePercent
    w.integer(0x808080).endLine();            // WorkedColor: grey
    w.integer(0x0000FF).endLine();            // RemainingColor: red (0xBBGGRR)
    w.single(0.0f).endLine();                 // OperatingSeconds
    w.textLine("ZR");                         // PartyState
    w.integer(0).endLine();                   // IsOutOfState
    w.integer(0).endLine();                   // IsRover
    w.integer(0).endLine();                   // VoiceNavigationLevel
    w.textLine("None");                       // RigType
    w.integer(1).endLine();                   // UseWorkArea
    w.integer(1).endLine();                   // ListPreviousContacts
    return w.bytes();
}

// Function-key messages: $ is the call being worked, * the report sent,
// ^ the own county, ! logs the contact.
QByteArray cwSettings()
{
    SeqWriter w;
    w.textLine("CQ ZR TEST N0CALL N0CALL TEST")   // F1
        .textLine("$ * ^")                        // F2
        .textLine("TU N0CALL TEST!")              // F3
        .textLine("N0CALL")                       // F4
        .textLine("$")                            // F5
        .textLine("* ^ * ^")                      // F6
        .textLine("?")                            // F7
        .textLine("AGN?")                         // F8
        .textLine("VVV DE N0CALL")                // F9, also the test message
        .textLine("0")                            // serial port for keying: none
        .textLine("25")                           // WPM
        .textLine("QRL?")                         // F10
        .textLine("CNTY?")                        // F11
        .textLine("0");                           // word space
    w.integer(0).endLine();                       // keying interface: none
    w.textLine("&H378");                          // printer port
    w.integer(1).endLine();                       // show the text being sent
    w.textLine("0");                              // repeat seconds
    return w.bytes();
}

QByteArray voiceSettings()
{
    SeqWriter w;
    for (int key = 1; key <= 9; ++key)
        w.textLine("");            // wave files of F1 to F9
    w.textLine("0");               // push-to-talk serial port: none
    w.integer(0).endLine();        // line: RTS
    w.textLine("0");               // repeat seconds
    w.textLine("&H378");           // printer port
    return w.bytes();
}

} // namespace

QString writeFirstStartFiles(const QString& outDir)
{
    for (const auto& [name, bytes] : {std::pair<QString, QByteArray>{"QSOpref.txt", preferences()},
                                      {"log.txt", QByteArray()},
                                      {"cw.txt", cwSettings()},
                                      {"wave2.txt", voiceSettings()}}) {
        if (QString error = writeOut(outDir, name, bytes); !error.isEmpty())
            return error;
    }
    return {};
}

} // namespace zr::datagen
