// Writes the program's logo picture into a folder. Drawing its text takes
// the fonts, so the picture is drawn on a window system of its own (the
// offscreen one unless QT_QPA_PLATFORM names another).
#include "tools/DataGen.h"
#include "tools/LogoPicture.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return zr::datagen::runGenerator(argc, argv, 1, "OUTDIR", [](const QStringList& a) {
        return zr::datagen::writeLogoPicture(a[0]);
    });
}
