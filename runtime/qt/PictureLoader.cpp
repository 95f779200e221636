/*
 * Finds a picture by name, reads it up to a size limit and decodes it by the name's extension
 * alone, JPEG through ReadJpeg and the rest through QImageReader. Failures come back as a null
 * image.
 */
#include "runtime/qt/PictureLoader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "runtime/qt/JpegReader.h"

namespace {

// Larger files are no picture this program shows; reading them would only cost.
constexpr qint64 kMaxPictureBytes = 32 * 1024 * 1024;

}  // namespace

QImage DecodePicture(const QString& name, const QByteArray& bytes) {
  const QString type = QFileInfo(name).suffix().toLower();
  if (type == QLatin1String("jpg") || type == QLatin1String("jpeg") ||
      type == QLatin1String("jpe") || type == QLatin1String("jfif")) {
    return ReadJpeg(bytes);
  }
  // QBuffer wants a pointer to a non-const array, hence the copy, which shares its data with the
  // original.
  QByteArray data = bytes;
  QBuffer buffer(&data);
  QImageReader reader(&buffer, type.toLatin1());
  // Content that does not match the extension, such as a PNG named .bmp, is then not recognised by
  // its bytes.
  reader.setDecideFormatFromContent(false);
  return reader.read();
}

QImage LoadPicture(const QString& name) {
  QFile resource(QStringLiteral(":/pictures/") + name);
  QFile file(name);
  QFile& source = resource.exists() ? resource : file;
  if (!source.open(QIODevice::ReadOnly) || source.size() > kMaxPictureBytes) return QImage();
  return DecodePicture(name, source.readAll());
}
