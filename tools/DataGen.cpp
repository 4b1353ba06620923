/*
 * Holds what the generator programs share: runGenerator checks the argument count, creates the
 * output folder and calls the given function, whose error text decides the exit code, while
 * writeOut puts one file into a folder.
 */
#include "tools/DataGen.h"

#include "logstore/SafeFile.h"

#include <QDir>
#include <cstdio>

namespace zr::datagen {

QString writeOut(const QString& outDir, const QString& name, const QByteArray& bytes)
{
    const FileResult r = rewriteFile(QDir(outDir).filePath(name), bytes);
    return r ? QString() : name + QStringLiteral(": ") + r.error;
}

int runGenerator(int argc, char** argv, int wantedArgs, const char* usage,
                 QString (*fn)(const QStringList& args))
{
    if (argc != wantedArgs + 1) {
        std::fprintf(stderr, "usage: %s %s\n", argc > 0 ? argv[0] : "gen", usage);
        return 2;
    }
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // The first argument is the output folder, so wantedArgs must be at least 1.
    if (!QDir().mkpath(args.first())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    const QString error = fn(args);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}

} // namespace zr::datagen
