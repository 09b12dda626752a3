#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace TLV_CAL {
class CAbstractNode;
class CAbstractSystemController;
} // namespace TLV_CAL
namespace TLV_Common {
class CAbstractMessage;
} // namespace TLV_Common

// What the user works on: the current controller, node, message and view.
// Every change is announced with (current, previous). Nodes are held as
// QObjects that announce their end with nodeDestroying(QObject*).
class CContextManager : public QObject
{
    Q_OBJECT
public:
    explicit CContextManager(QObject* parent = nullptr);

    TLV_CAL::CAbstractSystemController* getControllerContext() const { return m_ControllerContext; }
    QObject* getNodeContext() const { return m_NodeContext; }
    TLV_Common::CAbstractMessage* getMessageContext() const { return m_MessageContext; }
    QWidget* getViewContext() const { return m_ViewContext; }

    void setControllerContext(TLV_CAL::CAbstractSystemController* controller);
    void setNodeContext(QObject* node);
    void setMessageContext(TLV_Common::CAbstractMessage* message);
    void setViewContext(QWidget* view);

    // Direct in the application's thread, blocking-queued from any other
    // thread (and without an application object).
    static Qt::ConnectionType getConnectionType(const QObject* object);

signals:
    void controllerContextChanged(TLV_CAL::CAbstractSystemController* currentContext,
                                  TLV_CAL::CAbstractSystemController* previousContext);
    void nodeContextChanged(QObject* currentContext, QObject* previousContext);
    void messageContextChanged(TLV_Common::CAbstractMessage* currentContext,
                               TLV_Common::CAbstractMessage* previousContext);
    void viewContextChanged(QWidget* currentContext, QWidget* previousContext);

public slots:
    void process_resourceContextChanged(TLV_CAL::CAbstractSystemController* newControllerContext,
                                        QObject* newNodeContext);
    void process_messageContextChanged(TLV_Common::CAbstractMessage* newMessageContext);
    void process_activeViewChanged(QWidget* newView);
    void process_nodeDestroying(QObject* sender);
    // The signature the views' resourceContextChanged is connected to by name.
    void process_resourceContextChanged(TLV_CAL::CAbstractSystemController* newControllerContext,
                                        TLV_CAL::CAbstractNode* newNodeContext);

private:
    TLV_CAL::CAbstractSystemController* m_ControllerContext = nullptr;
    QObject* m_NodeContext = nullptr;
    TLV_Common::CAbstractMessage* m_MessageContext = nullptr;
    QWidget* m_ViewContext = nullptr;
};
