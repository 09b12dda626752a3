#pragma once

#include "QorWidgets/classic/QorTextEditorBase.h"

// Multi-line editor of one node's value; read-only unless the node is writable.
class QORWIDGETS_EXPORT QorStringEditBox : public QorTextEditorBase
{
    Q_OBJECT

public:
    explicit QorStringEditBox(QWidget* parent = nullptr);
};
