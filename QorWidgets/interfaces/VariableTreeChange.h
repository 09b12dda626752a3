#pragma once

#include "TLV_Kovlink/api/Kovlink.h"

#include <QString>
#include <QtPlugin>

// A widget that follows the controller's node tree rather than one node.
class IVariableTreeChange
{
public:
    virtual ~IVariableTreeChange() = default;
    virtual QString get_proxy_name() = 0;
    virtual void set_proxy_name(QString name) = 0;
    virtual void reset_proxy_name() = 0;
    virtual bool is_read_only_designable() = 0;
    virtual void set_read_only(bool readOnly) = 0;
    virtual bool get_read_only() = 0;
    virtual void reset_read_only() = 0;
    // A node with this full path was created.
    virtual void process_node_created_slot(const QString& path) = 0;
    virtual void process_node_deleted_slot(HNodeObject node) = 0;
    // The value of "stat.job.SelectedNode" changed.
    virtual void process_selected_job_changed_slot(QString value) = 0;
    virtual void process_node_renamed_slot(HNodeObject node) = 0;
};

#define IVariableTreeChange_iid "telvor.IVariableTreeChange/1.0"
Q_DECLARE_INTERFACE(IVariableTreeChange, IVariableTreeChange_iid)
