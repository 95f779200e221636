// Pictures for image controls, by the type that the file name's extension
// gives. A name is looked up first among the program's picture resources
// (":/pictures/NAME"), then as a file. JPEG files (.JPG .JPEG .JPE .JFIF, in
// any letter case) go through libjpeg; other types through Qt's readers (.ICO,
// .BMP, .PNG, .GIF). A missing, unreadable or garbled picture gives a null
// image, and the image control stays empty.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

QImage LoadPicture(const QString& name);

// The same for bytes already read; `name` only gives the type.
QImage DecodePicture(const QString& name, const QByteArray& bytes);
