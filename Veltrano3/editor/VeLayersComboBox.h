#pragma once

#include <QComboBox>

class IVectorEditorLayers;

// The mode tool bar's chooser of the vector editor's layers; this form is
// empty.
class CVeLayersComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CVeLayersComboBox(QWidget* parent = nullptr);
    ~CVeLayersComboBox() override;

    // The layers of the active vector editor, or null.
    void setLayers(IVectorEditorLayers* layers) { m_Layers = layers; }
    IVectorEditorLayers* getLayers() const { return m_Layers; }

private:
    IVectorEditorLayers* m_Layers = nullptr;
};
