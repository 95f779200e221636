// JPEG pictures through libjpeg (the 6b interface).
#pragma once

#include <QByteArray>
#include <QImage>

// Decodes a JPEG file's bytes. Grey, colour and CMYK files give an RGB image;
// a file that libjpeg cannot read, or one larger than kMaxJpegPixels, gives a
// null image. A file cut short keeps what was decoded, as libjpeg does.
inline constexpr qint64 kMaxJpegPixels = 64LL * 1024 * 1024;
QImage ReadJpeg(const QByteArray& bytes);
