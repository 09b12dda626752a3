#pragma once

#include <QString>

class CDockWidgetView;

// Pieces shared by the docks of the view kinds.
namespace ViewDockHelpers {

// Shows the icon of the dock's view kind in its title bar when the program's
// options ask for dock icons.
void showViewKindIcon(CDockWidgetView* dock);
// The bold, underlined heading of a dock's title-bar tool tip.
QString toolTipHeading(const QString& plainTitle);

} // namespace ViewDockHelpers
