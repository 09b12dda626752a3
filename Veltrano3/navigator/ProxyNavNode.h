/*
 * Declares the base of the pen nodes: setNode() binds the controller node, three setters put fixed
 * texts over what it reports, and the getters choose between the two.
 */
#pragma once

#include "Veltrano3/navigator/AbstractNavNode.h"

#include "TLV_CAL/nodes/AbstractNode.h"

#include <QPointer>

// Stands for one controller node; name and types may be overridden.
class CProxyNavNode : public CAbstractNavNode
{
    Q_OBJECT

public:
    CProxyNavNode(QObject* owner, TLV_CAL::CAbstractSystemController* controller,
                  HNodeObject parentHandle = kInvalidNavHandle);

    // Virtual so that a subclass can react to the node, as CPenNavNode does for its display name.
    virtual void setNode(TLV_CAL::CAbstractNode* node);
    virtual TLV_CAL::CAbstractNode* getProxiedNode() const { return m_node; }

    // An empty string takes the override back, here and in the two setters below.
    void setName(const QString& name) { m_name = name; }
    void setTopType(const QString& topType) { m_topType = topType; }
    void setSubType(const QString& subType) { m_subType = subType; }

    QString getName() const override;
    QString getTopType() override;
    QString getSubType() override;
    HNodeObject getNodeHandle() const override;
    TLV_CAL::CAbstractNode* getNode() override { return m_node; }
    bool firstChildNodeIsUnnamedVarSet() override;
    QIcon getIcon() override;
    void createChildNodes() override;

protected:
    // A node the controller deleted reads as none, never as freed memory.
    QPointer<TLV_CAL::CAbstractNode> m_node;
    // Mutable because the const getNodeHandle() fills it on first use.
    mutable HNodeObject m_nodeHandle = kInvalidNavHandle;
    QString m_name;
    QString m_topType;
    QString m_subType;
};
