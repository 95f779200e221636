// Pictures for image controls: JPEG through libjpeg, other types through Qt,
// chosen by the name's extension; bad files give no picture.
#include "runtime/qt/PictureLoader.h"

#include <gtest/gtest.h>

#include <QFile>

#include "runtime/qt/JpegReader.h"
#include "runtime/qt/QtText.h"

namespace {

QByteArray Resource(const char* name) {
  QFile file(QStringLiteral(":/pictures/") + QStringFromUtf8(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

// JPEG colours come back near, not exactly at, what was written.
void ExpectNear(QRgb pixel, int red, int green, int blue) {
  EXPECT_NEAR(qRed(pixel), red, 8);
  EXPECT_NEAR(qGreen(pixel), green, 8);
  EXPECT_NEAR(qBlue(pixel), blue, 8);
}

TEST(PictureLoaderTest, JpegFilesOfEachColourModel) {
  const struct {
    const char* name;
    int red, green, blue;
  } cases[] = {{"Red.jpg", 255, 0, 0}, {"Grey.jpg", 128, 128, 128}, {"Cmyk.jpg", 0, 0, 255}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage image = LoadPicture(QStringFromUtf8(c.name));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(16, 8));
    ExpectNear(image.pixel(3, 3), c.red, c.green, c.blue);
  }
}

TEST(PictureLoaderTest, EveryJpegExtensionInAnyCaseGoesThroughLibjpeg) {
  const QByteArray red = Resource("Red.jpg");
  for (const char* name : {"a.JPG", "a.jpeg", "a.JPE", "a.jfif", "A.JFIF"}) {
    EXPECT_EQ(DecodePicture(QStringFromUtf8(name), red).size(), QSize(16, 8)) << name;
  }
  // The type comes from the name, not from the bytes.
  EXPECT_TRUE(DecodePicture(QStringLiteral("a.png"), red).isNull());
}

TEST(PictureLoaderTest, BadJpegFilesGiveNoPicture) {
  EXPECT_TRUE(LoadPicture(QStringLiteral("Garbled.jpg")).isNull());
  EXPECT_TRUE(ReadJpeg(QByteArray()).isNull());
  EXPECT_TRUE(LoadPicture(QStringLiteral("Missing.jpg")).isNull());

  // A header that claims 65535 by 65535 pixels is refused before decoding.
  QByteArray huge = Resource("Red.jpg");
  const qsizetype frame = huge.indexOf(QByteArray("\xff\xc0", 2));
  ASSERT_GE(frame, 0);
  for (int i = 5; i <= 8; ++i) huge[frame + i] = '\xff';
  EXPECT_TRUE(ReadJpeg(huge).isNull());
}

TEST(PictureLoaderTest, AJpegCutShortKeepsWhatWasDecoded) {
  const QByteArray red = Resource("Red.jpg");
  const QImage image = ReadJpeg(red.left(red.size() - 4));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(16, 8));
}

TEST(PictureLoaderTest, TheProgramsIconIs32By32In16Colours) {
  const QImage icon = LoadPicture(QStringLiteral("Ccards.ico"));
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon.size(), QSize(32, 32));
  const QByteArray bytes = Resource("Ccards.ico");
  ASSERT_GE(bytes.size(), 22);
  EXPECT_EQ(static_cast<uint8_t>(bytes[6 + 2]), 16);  // the directory's colour count
  EXPECT_EQ(static_cast<uint8_t>(bytes[6 + 6]), 4);   // bits a pixel
}

}  // namespace
