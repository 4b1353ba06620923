// "SharedUserPreferences.xml" as another program may have left it: loaded,
// one element set in memory, and the text with another element set.
#include "logstore/SharedPrefsXml.h"
#include "tests/fuzz/FuzzInput.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SharedUserPreferences.xml"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    zr::SharedPrefsXml xml;
    if (xml.LoadSharedPreferences(path)) {
        xml.SetSharedPreference(QStringLiteral("own_call"), QStringLiteral("K1ABC"), 0);
        zr::SharedPrefsXml::withElement(xml.text(), QStringLiteral("OWN_COUNTY"), QStringLiteral("Lanyon"));
    }
    return 0;
}
