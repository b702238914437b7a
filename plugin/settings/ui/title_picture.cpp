#include "plugin/settings/ui/title_picture.h"

#include "common/text/characters.h"
#include "plugin/dataset/file_system.h"

#include <FreeImage.h>

#include <cstring>
#include <memory>

namespace falbrix {
namespace {

// The library is set up for each picture and taken down again afterwards.
class ImageLibrary {
public:
    ImageLibrary() { FreeImage_Initialise(FALSE); }
    ~ImageLibrary() { FreeImage_DeInitialise(); }
    ImageLibrary(const ImageLibrary&) = delete;
    ImageLibrary& operator=(const ImageLibrary&) = delete;
};

struct BitmapRelease {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapRelease>;

// The library keeps its rows bottom up, each pixel as blue, green, red, alpha bytes: the
// layout of a 32-bit Qt pixel on a little-endian machine.
static_assert(FREEIMAGE_COLORORDER == FREEIMAGE_COLORORDER_BGR, "pixels are blue first");
QImage toImage(FIBITMAP* decoded) {
    const Bitmap pixels(FreeImage_ConvertTo32Bits(decoded));
    if (!pixels) {
        return QImage();
    }
    const int width = static_cast<int>(FreeImage_GetWidth(pixels.get()));
    const int height = static_cast<int>(FreeImage_GetHeight(pixels.get()));
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        return QImage();
    }
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::memcpy(image.scanLine(y), FreeImage_GetScanLine(pixels.get(), height - 1 - y),
                    rowBytes);
    }
    return image;
}

} // namespace

std::string pictureName(std::string_view collectionName) {
    std::string name(collectionName);
    for (char& c : name) {
        if (!isAsciiLetter(c) && !isAsciiDigit(c)) {
            c = '_';
        }
    }
    return name;
}

QImage loadTitlePicture(const std::string& settingsFolder, std::string_view collectionName) {
    const std::string file = settingsFolder + pictureName(collectionName) + ".jpg";
    // Only a regular file: a FIFO or device would keep the decoder waiting.
    if (!fileExists(file)) {
        return QImage();
    }
    const ImageLibrary library;
    const Bitmap decoded(FreeImage_Load(FIF_JPEG, nativePath(file).c_str(), 0));
    return decoded ? toImage(decoded.get()) : QImage();
}

} // namespace falbrix
