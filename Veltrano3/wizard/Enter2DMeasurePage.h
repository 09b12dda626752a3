#pragma once

#include "Veltrano3/wizard/AbstractWizardPage.h"

#include <QPointer>

#include <memory>

namespace TLV_CAL {
class CBoolVariableNode;
}
namespace Ui {
class FEnter2DMeasurePage;
}

// Page 5: the measured square and the firmware's 2D calculation, which the
// page follows through "calc_2D".
class CEnter2DMeasurePage : public CAbstractWizardPage
{
    Q_OBJECT
public:
    explicit CEnter2DMeasurePage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent = nullptr);
    ~CEnter2DMeasurePage() override;

    void initializePage() override;
    bool isComplete() const override;
    int nextId() const override;

public slots:
    void activate() override;
    void deactivate() override;
    void onCalcValueChanged();
    void onMeasureValueChanged(const QString& text);

private:
    void setWizardButtonsEnabled(bool enabled);

    std::unique_ptr<Ui::FEnter2DMeasurePage> ui;
    QPointer<TLV_CAL::CBoolVariableNode> m_calcNode;
    bool m_calculationComplete = false;
    // The measured values the finished calculation used: the same values shown
    // again (the form reads them anew when the page is entered by Back) keep it.
    QString m_calculatedValues;
    QString measuredValuesText() const;
};
