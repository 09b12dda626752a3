#pragma once

#include <QString>
#include <QtPlugin>

// The designer-visible binding of one widget to one controller node. Every
// operation is also a property accessor of the widget.
class INodeConsumer
{
public:
    virtual QString get_proxy_name() = 0;
    virtual void set_proxy_name(const QString& name) = 0;
    virtual void reset_proxy_name() = 0;
    virtual QString getBasePathProxy() = 0;
    virtual void setBasePathProxy(const QString& name) = 0;
    virtual void resetBasePathProxy() = 0;
    virtual QString get_qor_node_name() = 0;
    virtual void set_qor_node_name(const QString& name) = 0;
    virtual void reset_qor_node_name() = 0;
    virtual bool is_read_only_designable() = 0;
    virtual void set_read_only(bool readOnly) = 0;
    virtual bool get_read_only() = 0;
    virtual void reset_read_only() = 0;

protected:
    ~INodeConsumer() = default;
};

// The identifier is a contract with existing forms, spelling included.
#define INodeConsumer_iid "telvor.INodeCosumer/1.0"
Q_DECLARE_INTERFACE(INodeConsumer, INodeConsumer_iid)
