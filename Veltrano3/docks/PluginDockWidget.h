#pragma once

#include "Veltrano3/docks/ExtendedDockWidget.h"
#include "Veltrano3/interfaces/IEventFilterWhiteList.h"
#include "Veltrano3/interfaces/IUuidReader.h"
#include "Veltrano3/interfaces/IUuidWriter.h"

#include <QStringList>
#include <QUuid>

// A numbered dock that shows a view of a plug-in, fetched from the plug-in by
// the view's identifier; the identifier is its extension data, so a restored
// dock fetches its view again.
class CPluginDockWidget : public CExtendedDockWidget, public IEventFilterWhiteList, public IUuidReader,
                          public IUuidWriter
{
    Q_OBJECT
    Q_INTERFACES(IEventFilterWhiteList IUuidReader IUuidWriter)
public:
    Q_INVOKABLE CPluginDockWidget(QWidget* parent, Qt::WindowFlags flags);
    Q_INVOKABLE explicit CPluginDockWidget(QWidget* parent);
    Q_INVOKABLE CPluginDockWidget();
    ~CPluginDockWidget() override;

    int getDockWidgetType() const override { return 7; }
    QString getPlainTitle() const override;
    QByteArray getExtensionData() const override;
    bool setExtensionData(const QByteArray& data, int version) override;
    QStringList getClassNamesWhiteList() const override { return m_ClassNamesWhiteList; }
    QUuid getUuid() const override { return m_Uuid; }
    void setUuid(const QUuid& id) override;
    QString getTitleBarToolTip() const;

signals:
    void classNamesWhiteListChanged(QObject* sender);

public slots:
    void process_requestTitleBarToolTipAtPosition(QPoint localPosition, QPoint globalPosition);

private:
    QUuid m_Uuid;
    QStringList m_ClassNamesWhiteList;
};
