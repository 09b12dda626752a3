#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QString>

namespace QorWidgets {

// "<entry>/skins" of the first QT_PLUGIN_PATH entry that holds "skins/style/";
// empty when the variable is unset or no entry has one.
QORWIDGETS_EXPORT QString skinsFolder();

// The sheet "<skins>/style/<fileName>", its relative url(...) references made
// absolute below the skins folder; empty when there is none or it cannot be
// read. The working directory is never changed.
QORWIDGETS_EXPORT QString readSkinSheet(const QString& fileName);

// Relative url(...) references of a sheet, made absolute below the folder.
// Resource (":/...") and scheme references stay as they are.
QORWIDGETS_EXPORT QString withAbsoluteUrls(const QString& sheet, const QString& folder);

} // namespace QorWidgets
