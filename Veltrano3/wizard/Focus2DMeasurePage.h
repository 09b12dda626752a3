#pragma once

#include "Veltrano3/wizard/FocusMeasurePage.h"

#include <memory>

namespace Ui {
class CFocus2DMeasurePage;
}

// Page 12: the operator types the angle of best focus of each circle of the
// 2D focus test mark into the table that the controller keeps in
// "m_zmd.zmp_text". In the 2,5D flow Calculate starts the controller's Z-map
// calculation.
class CFocus2DMeasurePage : public CFocusMeasurePage
{
    Q_OBJECT
public:
    explicit CFocus2DMeasurePage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent = nullptr);
    ~CFocus2DMeasurePage() override;

    int nextId() const override;

public slots:
    void activate() override;
    void pageBecameCurrent() override;

private:
    std::unique_ptr<Ui::CFocus2DMeasurePage> ui;
};
