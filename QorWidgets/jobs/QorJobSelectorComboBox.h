#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QComboBox>

class QContextMenuEvent;

// The job selector's box. A context-menu request on it is only announced and
// goes no further, so the box itself opens no menu.
class QORWIDGETS_EXPORT QorJobSelectorComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit QorJobSelectorComboBox(QWidget* parent = nullptr);

signals:
    void requestContextMenu(QContextMenuEvent* event);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};
