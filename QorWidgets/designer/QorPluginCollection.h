#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

// The library's one Qt plug-in object: hands Qt Designer and the form loaders
// one designer plug-in per widget class, in row order.
class QORWIDGETS_EXPORT QorPluginCollection : public QObject, public QDesignerCustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

public:
    Q_INVOKABLE explicit QorPluginCollection(QObject* parent = nullptr);
    ~QorPluginCollection() override;

    QList<QDesignerCustomWidgetInterface*> customWidgets() const override;

private:
    QList<QDesignerCustomWidgetInterface*> m_plugins;
};
