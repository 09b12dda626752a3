#include "QorWidgets/designer/QorPluginCollection.h"

#include "QorWidgets/designer/DesignerPluginBase.h"

QorPluginCollection::QorPluginCollection(QObject* parent)
    : QObject(parent)
{
    for (const auto& row : QorWidgets::registeredDesignerPlugins())
        m_plugins << row.second(this);
}

QorPluginCollection::~QorPluginCollection() = default;

QList<QDesignerCustomWidgetInterface*> QorPluginCollection::customWidgets() const
{
    return m_plugins;
}
