#include "plugin/settings/ui/title_picture.h"

#include "common/text/characters.h"
#include "plugin/dataset/file_system.h"
#include "plugin/dataset/regular_file.h"

#include <FreeImage.h>

#include <cstring>
#include <limits>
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

struct MemoryRelease {
    void operator()(FIMEMORY* memory) const { FreeImage_CloseMemory(memory); }
};

// A title picture is a few hundred kilobytes; a larger file is not read.
constexpr uint64_t kPictureLimit = uint64_t{64} << 20;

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
    // Only a regular file: a FIFO or device would keep the decoder waiting. What is decoded is
    // the file that was checked, read through its descriptor, whatever the name names by then.
    RegularFile picture = RegularFile::open(nativePath(file), kPictureLimit);
    std::string bytes;
    if (!picture.isOpen() || !picture.readAll(bytes) || bytes.empty() ||
        bytes.size() > std::numeric_limits<DWORD>::max()) {
        return QImage();
    }
    const ImageLibrary library;
    const std::unique_ptr<FIMEMORY, MemoryRelease> memory(FreeImage_OpenMemory(
        reinterpret_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())));
    if (!memory) {
        return QImage();
    }
    const Bitmap decoded(FreeImage_LoadFromMemory(FIF_JPEG, memory.get(), 0));
    return decoded ? toImage(decoded.get()) : QImage();
}

} // namespace falbrix
