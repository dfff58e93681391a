// The reference program of bench_runtime: the runtime's Qt modules linked, a picture read by its
// content (which loads every picture format, as the runtime's pictures do), a main window of the
// runtime's size painted with a line of text; then it tells its time from its start and ends.
#include "PaintedWindow.h"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QLabel>

namespace {

// A picture of a few pixels, as the bytes of a file whose format the reader finds out.
QByteArray PictureBytes()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QByteArray bytes = PictureBytes();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QPixmap picture = QPixmap::fromImage(reader.read());
    TPaintedWindow window;
    window.setWindowIcon(picture);
    window.setCentralWidget(new QLabel(QStringLiteral("A line of text in the window")));
    window.resize(1119, 705);
    window.show();
    return app.exec();
}
