#pragma once

#include "QorWidgets/classic/QorTextEditorBase.h"

// Multi-line editor of one node's value; disabled unless the node is writable.
class QORWIDGETS_EXPORT QorPlainTextEdit : public QorTextEditorBase
{
    Q_OBJECT

public:
    explicit QorPlainTextEdit(QWidget* parent = nullptr);

public slots:
    void flags_changed(uint flags) override;
};
