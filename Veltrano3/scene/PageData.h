#pragma once

#include "Veltrano3/scene/HeadProperties.h"
#include "Veltrano3/scene/PageProperties.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/VariableNode.h"

#include <QList>
#include <QMatrix4x4>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QStringList>

// The marking page of one view: three heads, the pages to draw and the frame
// of a tiling or dual-scan job, from the viewed controller and job node, or
// from the page options when no controller is connected or the fixed page is
// chosen. Rebuilt as a whole; `changed` follows every rebuild. GUI thread.
class CPageData : public QObject
{
    Q_OBJECT

public:
    explicit CPageData(QObject* parent = nullptr);
    ~CPageData() override;

    void setViewedController(TLV_CAL::CAbstractSystemController* controller);
    void setViewedNode(TLV_CAL::CAbstractNode* node);
    TLV_CAL::CAbstractSystemController* viewedController() const { return m_controller; }
    TLV_CAL::CAbstractNode* viewedNode() const { return m_viewedNode; }

    void updatePageData();

    QList<CPageProperties*>& pagePropertiesList() { return m_pageProperties; }
    QList<CHeadProperties*>& headPropertiesList() { return m_headProperties; }
    CPageProperties* pageFrame() const { return m_pageFrame; }
    QRectF boundingRect() const;

    static QMatrix4x4 dualScanHeadMatrix(TLV_CAL::CAbstractNode* node, int head);
    static QRectF pageRectOfNode(TLV_CAL::CAbstractNode* node);
    static QMatrix4x4 tileMatrix(TLV_CAL::CAbstractNode* node);
    QRectF tileRect(TLV_CAL::CAbstractNode* node, int headIndex);

signals:
    void changed(QObject* sender);

public slots:
    void process_systemControllerConnectionStateChanged(TLV_CAL::CAbstractSystemController* sender,
                                                        TLV_CAL::SystemControllerConnectionState newState,
                                                        TLV_CAL::SystemControllerConnectionState oldState);
    void process_veltranoOptionsVePageModeChanged(QObject* sender, int newValue, int oldValue);
    void process_veltranoOptionsVePageSizeChanged(QObject* sender, float newValue, float oldValue);

private:
    void rebuild();
    void clearPages();
    void appendPage(int headIndex, const QMatrix4x4& matrix, const QRectF& rect, const QString& name);
    void buildJobPages();
    // A variable of a head's field or of the viewed job changed.
    void process_nodeValueChanged(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CVariableNode* variable);
    bool followsVariable(TLV_CAL::CAbstractNode* variable);

    // Guarded: a controller or node may go while the view still shows it.
    QPointer<TLV_CAL::CAbstractSystemController> m_controller;
    QPointer<TLV_CAL::CAbstractNode> m_viewedNode;
    CPageProperties* m_pageFrame = nullptr;
    QList<CPageProperties*> m_pageProperties;
    QList<CHeadProperties*> m_headProperties;
    QStringList m_pageJobTypes;
    QList<QMetaObject::Connection> m_optionConnections;
};
