#include "Veltrano3/docks/ViewDockHelpers.h"

#include "TLV_Common/options/BooleanOption.h"
#include "Veltrano3/docks/DockWidgetTitleBar.h"
#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/resources/ResourceManager.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QLabel>
#include <QPixmap>

namespace ViewDockHelpers {

void showViewKindIcon(CDockWidgetView* dock)
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    CDockWidgetTitleBar* titleBar = dock->getTitleBar();
    if (!options || !options->getGUIShowDockWidgetIcons()->getValue() || !titleBar || !titleBar->getIconLabel())
        return;
    const QPixmap pixmap(CResourceManager::getDockWidgetIconPath(dock->getDockWidgetType()));
    QLabel* label = titleBar->getIconLabel();
    label->setPixmap(pixmap.scaled(CUserInterfaceUtils::getDockIconSize(), Qt::IgnoreAspectRatio));
    label->setEnabled(true);
    label->setVisible(true);
}

QString toolTipHeading(const QString& plainTitle)
{
    return QStringLiteral("<B><U> %1 View </U></B>").arg(plainTitle) + QStringLiteral("<BR><BR>");
}

} // namespace ViewDockHelpers
