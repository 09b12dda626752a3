#include "Veltrano3/docks/PluginDockWidget.h"

#include "Veltrano3/docks/DockWidgetTitleBar.h"
#include "Veltrano3/docks/ViewDockHelpers.h"
#include "Veltrano3/interfaces/ITelvorPlugin.h"
#include "Veltrano3/plugins/PluginManager.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include <QDataStream>
#include <QIODevice>
#include <QToolTip>

namespace {

ITelvorPlugin* pluginOfView(const QUuid& id)
{
    CPluginManager* plugins = CVeltranoLifetimeManager::getPluginManager();
    return plugins && !id.isNull() ? plugins->findPluginByViewId(id) : nullptr;
}

} // namespace

CPluginDockWidget::CPluginDockWidget(QWidget* parent, Qt::WindowFlags flags)
    : CExtendedDockWidget(parent, flags)
{
    setFeatures(DockWidgetClosable | DockWidgetMovable | DockWidgetFloatable);
    setObjectName(QStringLiteral("PluginViewDock"));
    ViewDockHelpers::showViewKindIcon(this);
    connect(getTitleBar(), &CDockWidgetTitleBar::requestToolTipAtPosition, this,
            &CPluginDockWidget::process_requestTitleBarToolTipAtPosition);
}

CPluginDockWidget::CPluginDockWidget(QWidget* parent)
    : CPluginDockWidget(parent, Qt::WindowFlags())
{
}

CPluginDockWidget::CPluginDockWidget()
    : CPluginDockWidget(nullptr, Qt::WindowFlags())
{
}

CPluginDockWidget::~CPluginDockWidget()
{
    if (QWidget* view = getView()) {
        disconnect(view, nullptr, this, nullptr);
        // The plug-in owns its view and may show it again in a new dock.
        if (view->parent() == this)
            view->setParent(nullptr);
    }
}

QString CPluginDockWidget::getPlainTitle() const
{
    if (QWidget* view = getView())
        return view->windowTitle();
    return CExtendedDockWidget::getPlainTitle();
}

void CPluginDockWidget::setUuid(const QUuid& id)
{
    if (id == m_Uuid)
        return;
    m_Uuid = id;
    ITelvorPlugin* plugin = pluginOfView(id);
    QWidget* view = plugin ? plugin->getGuiWidget(id) : nullptr;
    if (!view)
        return;
    setView(view);
    updateWindowTitle();
    resize(view->size());
}

QByteArray CPluginDockWidget::getExtensionData() const
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream << m_Uuid.toString(QUuid::WithBraces);
    return data;
}

bool CPluginDockWidget::setExtensionData(const QByteArray& data, int)
{
    QDataStream stream(data);
    QString text;
    stream >> text;
    // Broken layout data leaves the dock as it is.
    if (stream.status() != QDataStream::Ok)
        return false;
    setUuid(QUuid(text));
    return true;
}

QString CPluginDockWidget::getTitleBarToolTip() const
{
    QString text = ViewDockHelpers::toolTipHeading(getPlainTitle());
    if (ITelvorPlugin* plugin = pluginOfView(m_Uuid))
        text += QStringLiteral("This view holds the GUI of the ") + plugin->getName() + QStringLiteral(" by ") +
                plugin->getCompany() + QStringLiteral(".");
    return text;
}

void CPluginDockWidget::process_requestTitleBarToolTipAtPosition(QPoint, QPoint globalPosition)
{
    QToolTip::showText(globalPosition, getTitleBarToolTip());
}
