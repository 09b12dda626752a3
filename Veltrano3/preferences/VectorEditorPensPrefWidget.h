#pragma once

#include "Veltrano3/interfaces/IPreferencesWidget.h"

#include <QColor>
#include <QList>
#include <QVector>
#include <QWidget>

#include <memory>

class CColorSelectButton;
class CGenericColorSelectButton;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;

namespace Ui {
class FVectorEditorPensPrefWidget;
}

// The table of the standard pens 0 to 32: show flag, colour, size and unit.
// Nodes whose lines select a pen without a superior pen node draw with them.
class CVectorEditorPensPrefWidget : public QWidget, public IPreferencesWidget
{
    Q_OBJECT
    Q_INTERFACES(IPreferencesWidget)
public:
    explicit CVectorEditorPensPrefWidget(QWidget* parent = nullptr);
    ~CVectorEditorPensPrefWidget() override;

    void apply() override;
    bool checkModified() override;
    void restoreDefaults() override;

    // The colour button of pen 1, the default pen.
    CGenericColorSelectButton* getDefaultPenColorButton() const;

    // Follows the view page's standard colour. Not a slot of the meta-object:
    // the form connects its "on_" slots by name and would warn about it.
    void on_defaultPenColorChanged(QColor newColor);

public slots:
    void on_pbn_enableAllPens_clicked();
    void on_pbn_disableAllPens_clicked();
    void on_pbn_setVeltranoDefaultColors_clicked();
    void on_pbn_setHpglDefaultColors_clicked();

private:
    void buildPenRows();
    void setColors(const QVector<QColor>& colors);
    void setAllShown(bool shown);

    std::unique_ptr<Ui::FVectorEditorPensPrefWidget> m_Form;
    // The row widgets, indexed by pen number.
    QList<QLabel*> m_NumberLabels;
    QList<QCheckBox*> m_ShowBoxes;
    QList<CColorSelectButton*> m_ColorButtons;
    QList<QDoubleSpinBox*> m_SizeBoxes;
    QList<QComboBox*> m_UnitBoxes;
    const int m_NumberColumn = 0;
    const int m_ShowColumn = 1;
    const int m_ColorColumn = 2;
    const int m_SizeColumn = 3;
    const int m_UnitColumn = 4;
};
