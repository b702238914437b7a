// A collection's title picture: a JPEG file in the settings folder named after the collection.
#pragma once

#include <QImage>
#include <string>
#include <string_view>

namespace falbrix {

// The collection's name with every character but the ASCII letters and digits made "_".
std::string pictureName(std::string_view collectionName);

// The picture of the collection of that name in the settings folder (a path ending in a
// separator), decoded by the image library from the bytes of the file that was checked to be a
// regular file, and handed over without a scratch file. Null when there is no such regular file,
// it holds more than 64 MiB, or it does not decode as JPEG.
QImage loadTitlePicture(const std::string& settingsFolder, std::string_view collectionName);

} // namespace falbrix
