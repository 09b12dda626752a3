#pragma once

#include <QComboBox>

// The mode tool bar's chooser of the vector editor's layers; this form is
// empty.
class CVeLayersComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CVeLayersComboBox(QWidget* parent = nullptr);
    ~CVeLayersComboBox() override;
};
