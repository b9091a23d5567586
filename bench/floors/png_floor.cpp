// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's PNG writer alone: "png_floor RAW WIDTH HEIGHT QUALITY OUT" reads WIDTH x HEIGHT pixels of
// QImage::Format_RGB32 from RAW and writes them as a PNG at QUALITY (-1: Qt's default, zlib's
// level 6). "png_floor --raw PNG RAW" turns a picture into such pixels once, before the timing.
#include <QFile>
#include <QImage>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc == 4 && QByteArrayView(argv[1]) == "--raw") {
        const QImage image = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
        QFile raw(QString::fromLocal8Bit(argv[3]));
        if (image.isNull() || !raw.open(QIODevice::WriteOnly))
            return 1;
        raw.write(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        std::printf("%d %d\n", image.width(), image.height());
        return raw.error() == QFile::NoError ? 0 : 1;
    }
    if (argc != 6)
        return 2;
    QFile raw(QString::fromLocal8Bit(argv[1]));
    if (!raw.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bits = raw.readAll();
    const QImage image(reinterpret_cast<const uchar*>(bits.constData()), std::atoi(argv[2]), std::atoi(argv[3]),
                       QImage::Format_RGB32);
    return image.save(QString::fromLocal8Bit(argv[5]), "PNG", std::atoi(argv[4])) ? 0 : 1;
}
