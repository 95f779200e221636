#include "runtime/qt/JpegReader.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Warnings (a file cut short, a bad marker) go nowhere; the picture is kept.
void OnMessage(j_common_ptr) {}

// Adobe writes CMYK inverted, which is what libjpeg hands out for such files.
QRgb FromInvertedCmyk(const JSAMPLE* p) {
  return qRgb(p[0] * p[3] / 255, p[1] * p[3] / 255, p[2] * p[3] / 255);
}

// Holds no object with a destructor, as libjpeg's errors jump back into it;
// the image belongs to the caller and the scan line to libjpeg's own pool.
bool Decode(const QByteArray& bytes, QImage* image) {
  jpeg_decompress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  errors.base.output_message = OnMessage;
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
  info.out_color_space = cmyk ? JCS_CMYK : grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_calc_output_dimensions(&info);
  if (static_cast<qint64>(info.output_width) * info.output_height > kMaxJpegPixels) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_start_decompress(&info);
  *image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                  QImage::Format_RGB32);
  JSAMPARRAY line = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                              info.output_width * info.output_components, 1);
  while (info.output_scanline < info.output_height) {
    const int y = static_cast<int>(info.output_scanline);
    jpeg_read_scanlines(&info, line, 1);
    QRgb* out = reinterpret_cast<QRgb*>(image->scanLine(y));
    for (JDIMENSION x = 0; x < info.output_width; ++x) {
      const JSAMPLE* p = line[0] + x * info.output_components;
      out[x] = cmyk ? FromInvertedCmyk(p) : grey ? qRgb(p[0], p[0], p[0]) : qRgb(p[0], p[1], p[2]);
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

QImage ReadJpeg(const QByteArray& bytes) {
  QImage image;
  if (!Decode(bytes, &image)) return QImage();
  return image;
}
