/*
 * Paints the logo into an image, encodes it as PNG in memory and hands the finished bytes to
 * writeOut, so an encoding failure returns its message before that call.
 */
#include "tools/LogoPicture.h"

#include "tools/DataGen.h"
#include "ui/FontSubstitutes.h"

#include <QBuffer>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>

namespace zr::datagen {

QImage drawLogoPicture(QSize size)
{
    QImage pm(size, QImage::Format_RGB32);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0x10, 0x2a, 0x5c));
    g.setColorAt(1, QColor(0x05, 0x0c, 0x1c));
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Arial"));
    // Sizes are integer fractions of the height: at the default 567, this line gets 70 pixels and
    // the second one 40.
    f.setPixelSize(size.height() / 8);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, size.height() / 4, size.width(), size.height() / 5), Qt::AlignCenter,
               QStringLiteral("Corvane Software"));
    f.setPixelSize(size.height() / 14);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(0, size.height() / 2, size.width(), size.height() / 8), Qt::AlignCenter,
               QStringLiteral("ZR State QSO Party"));
    return pm;
}

QString writeLogoPicture(const QString& outDir)
{
    // Must come before the drawing, since it decides which face "Arial" resolves to where that
    // font is missing.
    installFontSubstitutes();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(drawLogoPicture().convertToFormat(QImage::Format_RGB888)))
        return QStringLiteral("CorvaneLogo.png: ") + writer.errorString();
    return writeOut(outDir, QStringLiteral("CorvaneLogo.png"), png);
}

} // namespace zr::datagen
