#pragma once

#include "ui_VertexPropertyEditor.h"

#include <QWidget>

// The form with which the raw-lines dialogs show and read a vertex's
// position and pen. It has no logic of its own: the dialogs fill the fields,
// hide what they do not edit, add their buttons to the form layout and read
// the entries back; an empty field leaves its value unchanged.
class CVertexPropertyEditor : public QWidget, public Ui::FVertexPropertyEditor
{
    Q_OBJECT

public:
    explicit CVertexPropertyEditor(QWidget* parent = nullptr);
    ~CVertexPropertyEditor() override;
};
