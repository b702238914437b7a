// The viewer's own settings file (viewer.ini), read as every other reader of Falbrix reads its
// files: only a regular file of bounded size. A FIFO in its place would block the viewer at
// start for ever, a device feed it for ever; the viewer then keeps its settings for this run
// only and says why.
#pragma once

#include <QString>

namespace falbrix::app {

// Recent files and 200 reading positions take a few kilobytes.
inline constexpr qint64 kSettingsFileLimit = qint64{4} << 20;

// Why the file at path cannot be the settings file, as a phrase to put after its name ("is a
// FIFO, not a regular file"); empty when it can, also when it is missing (it is made then).
QString settingsFileProblem(const QString& path);

} // namespace falbrix::app
