#pragma once
// The program's logo, as its generator draws it: a dark blue picture with
// the maker's name and the contest's in white. The program shows the
// picture the generator wrote (app/CorvaneLogo.png), which needs neither
// fonts nor an image reader to show.

#include <QImage>
#include <QSize>

namespace zr::datagen {

// The size of the logo window's Image1, which the picture fills.
inline constexpr QSize LogoPictureSize{1004, 567};

QImage drawLogoPicture(QSize size = LogoPictureSize);

// "CorvaneLogo.png": the logo drawn with the program's fonts (Arial as its
// metric twin).
QString writeLogoPicture(const QString& outDir);

} // namespace zr::datagen
