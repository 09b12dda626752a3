#include "Veltrano3/editor/VeLayersComboBox.h"

CVeLayersComboBox::CVeLayersComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setEnabled(false);
}

CVeLayersComboBox::~CVeLayersComboBox() = default;
