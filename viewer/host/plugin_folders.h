// Where the viewer looks for plug-in modules, and which modules a folder holds.
#pragma once

#include "viewer/host/plugin_host.h"

#include <QString>
#include <QStringList>

namespace falbrix::host {

// The build tree's plug-in folder when the viewer runs from the build tree, else the installed
// one beside the executable's prefix.
QString defaultPluginFolder();
// Every *.so file in the folders, each folder sorted by name, a file reached twice once only.
QStringList findModules(const QStringList& folders);
// What --plugins prints: the folders, then each module with whether it loaded and why not.
QString describePlugins(const QStringList& folders, const std::vector<Extension>& extensions);

} // namespace falbrix::host
