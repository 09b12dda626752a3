#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class CQorFrameProxy;
class QAction;
class QMenu;
class QUndoCommand;
class QUndoStack;

// The binding of one simple widget to one controller node: finds the widget's
// frame proxy, reads node data for the widget, offers its context menu (pen
// variables, clipboard) and turns user input into undoable writes.
class QORWIDGETS_EXPORT CSimpleNodeConsumer : public QObject
{
    Q_OBJECT

public:
    explicit CSimpleNodeConsumer(QObject* parent = nullptr);
    ~CSimpleNodeConsumer() override;

    virtual QString get_proxy_name();
    virtual void set_proxy_name(const QString& name);
    virtual void reset_proxy_name();
    virtual QString getBasePathProxy();
    virtual void setBasePathProxy(const QString& name);
    virtual void resetBasePathProxy();
    virtual QString get_qor_node_name();
    virtual void set_qor_node_name(const QString& name);
    virtual void reset_qor_node_name();
    virtual bool is_read_only_designable();
    virtual void set_read_only(bool readOnly);
    virtual bool get_read_only();
    virtual void reset_read_only();

    void setOwner(QWidget* owner);
    QWidget* getOwner() const { return m_owner; }
    QString getBasePath() const { return m_basePath; }
    void setBasePath(const QString& path);
    HController getControllerHandle() const { return m_controllerHandle; }
    HNodeObject getNodeObjectHandle() const { return m_nodeHandle; }
    bool isConnected() const { return m_controllerHandle != -1 && m_nodeHandle != -1; }
    QString full_node_name() const { return m_basePath + m_nodeName; }
    void updateNodeObject();

    QWidget* getFrameProxyWidget();
    CQorFrameProxy* getFrameProxy();
    void setFrameProxy(QWidget* proxy) { m_frameProxy = proxy; }
    QUndoStack* getUndoStack();

    QString getNodeFullName();
    QString getNodeName();
    QString getNodeUnit();
    QString getNodeTypeString();
    float getNodeMinimum();
    float getNodeMaximum();
    QString getNodeValue();
    QByteArray getNodeValueBin();
    bool getNodeValueBool();
    QString getToolTip();
    QString getDriverForDevice(const QString& device);

    QMenu* getPopupMenu();
    void updatePenActions();
    void updateClipboardActions();
    QAction* valueToClipBoardAction() const { return m_valueToClipboard; }
    QAction* nodeNameToClipBoardAction() const { return m_nodeNameToClipboard; }
    QAction* nodePathToClipBoardAction() const { return m_nodePathToClipboard; }
    QAction* addPenAction() const { return m_addPen; }
    QAction* removePenAction() const { return m_removePen; }

    // The text form of a node value (reals with six decimals, C locale);
    // empty when it cannot be read.
    static QString nodeValueToString(HController hc, HNodeObject hno);
    // Sets the node's value from text and writes it; false when the node may
    // not be modified or the value cannot be set (nothing is sent then).
    static bool setNodeValueFromString(HController hc, HNodeObject hno, const QString& text);

public slots:
    virtual void process_connectionStateChanged(HController hc);
    void process_node_created_slot(QString varname);
    void process_node_deleted_slot(HNodeObject HNO);
    void acceptLocalValue(QString value);
    void onAddPen(bool checked = false);
    void onRemovePen(bool checked = false);
    void onValueToClipBoard(bool checked = false);
    void onNodeNameToClipBoard(bool checked = false);
    void onNodePathToClipBoard(bool checked = false);

private:
    QString nodeInfoText(int mode);
    bool penParts(QString& pen, QString& device, QString& variable) const;
    void refreshFrame();
    void pushOrRun(QUndoCommand* command);

    QWidget* m_owner = nullptr;
    QString m_proxyName;
    QString m_basePathProxy;
    QString m_basePath;
    QString m_nodeName;
    bool m_readOnly = false;
    HController m_controllerHandle = -1;
    HNodeObject m_nodeHandle = -1;
    QPointer<QWidget> m_frameProxy;
    QAction* m_addPen = nullptr;
    QAction* m_removePen = nullptr;
    QAction* m_valueToClipboard = nullptr;
    QAction* m_nodeNameToClipboard = nullptr;
    QAction* m_nodePathToClipboard = nullptr;
    QMenu* m_menu = nullptr;
};
