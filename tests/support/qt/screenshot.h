// Saves a picture of a widget into the build folder's screenshots folder.
#pragma once

#include <QString>

class QWidget;
class QImage;

namespace falbrix::test {

// Returns the path written, or an empty string when saving failed.
QString saveScreenshot(QWidget* widget, const QString& name);
QString saveImage(const QImage& image, const QString& name);

} // namespace falbrix::test
