#pragma once

#include "Veltrano3/wizard/FocusMeasurePage.h"

#include <memory>

namespace Ui {
class C3DFocusTestmarkMeasurePage;
}

// Page 15: the operator types the angle of best focus of each plane of the
// 3D focus test mark into the table that the controller keeps in
// "m_zmd.zmv_text" and starts the controller's Z-map calculation; leaving
// without Calculate after a change asks first.
class C3DFocusTestmarkMeasurePage : public CFocusMeasurePage
{
    Q_OBJECT
public:
    explicit C3DFocusTestmarkMeasurePage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent = nullptr);
    ~C3DFocusTestmarkMeasurePage() override;

    bool validatePage() override;
    int nextId() const override;

public slots:
    void activate() override;
    void pageBecameCurrent() override;

private:
    // The controller's status is its calculation log: its tags format.
    void renderStatus();

    std::unique_ptr<Ui::C3DFocusTestmarkMeasurePage> ui;
    bool m_renderingStatus = false;
};
