// Writes a picture as C++ source for the program: its rows as runs of one
// colour, which the program turns back into the picture without an image
// reader (see app/LogoPicture.h).
//
//   picture_runs PICTURE OUTPUT.cpp NAME
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PICTURE OUTPUT.cpp NAME\n", argv[0]);
        return 2;
    }
    const QImage image = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "%s: not a picture\n", argv[1]);
        return 1;
    }
    QByteArray out = "// Made by picture_runs from " + QByteArray(argv[1]) + ": do not edit.\n"
                     "#include \"app/LogoPicture.h\"\n\nnamespace zr {\n\nstatic const PictureRun runs[] = {\n";
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            int n = 1;
            while (x + n < image.width() && row[x + n] == row[x] && n < 0xffff)
                ++n;
            out += "{" + QByteArray::number(n) + ",0x" + QByteArray::number(row[x] & 0xffffff, 16) + "},";
            if (++count % 8 == 0)
                out += '\n';
            x += n;
        }
    }
    out += "\n};\n\nextern const PictureRuns " + QByteArray(argv[3]) + "{" + QByteArray::number(image.width()) + ", "
           + QByteArray::number(image.height()) + ", runs, " + QByteArray::number(count) + "};\n\n} // namespace zr\n";
    QFile f(QString::fromLocal8Bit(argv[2]));
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.flush()) {
        std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(f.errorString()));
        return 1;
    }
    return 0;
}
