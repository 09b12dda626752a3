/*
 * Builds the vertex form's child widgets from its generated form class.
 */
#include "Veltrano3/editor/VertexPropertyEditor.h"

CVertexPropertyEditor::CVertexPropertyEditor(QWidget* parent)
    : QWidget(parent)
{
    setupUi(this);
}

CVertexPropertyEditor::~CVertexPropertyEditor() = default;
