/*
 * Sets a window's icon from an image file, or gives it a transparent 16 x 16 pixmap when the path
 * is missing, not a file, or unreadable.
 */
#include "WindowIcon.h"

#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QWidget>

namespace platform {

void clearWindowIcon(QWidget* window)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    window->setWindowIcon(QIcon(pixmap));
}

bool loadWindowIcon(QWidget* window, const QString& path)
{
    QImageReader reader(path);
    // A directory or a missing path never reaches the reader and counts as a failed read.
    const QImage image = QFileInfo(path).isFile() ? reader.read() : QImage();
    if (image.isNull()) {
        clearWindowIcon(window);
        return false;
    }
    window->setWindowIcon(QIcon(QPixmap::fromImage(image)));
    return true;
}

} // namespace platform
