/*
 * Grabs the widget as an image and writes it as a PNG named after the given name, creating the
 * folder and its parents first if they are missing.
 */
#include "tests/support/qt/screenshot.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace falbrix::test {

QString saveImage(const QImage& image, const QString& name) {
    const QDir folder(QStringLiteral(FALBRIX_SCREENSHOT_DIR));
    if (!folder.mkpath(QStringLiteral(".")))
        return QString();
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    return image.save(path, "PNG") ? path : QString();
}

QString saveScreenshot(QWidget* widget, const QString& name) {
    return saveImage(widget->grab().toImage(), name);
}

} // namespace falbrix::test
