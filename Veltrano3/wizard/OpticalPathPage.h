/*
 * Declares the wizard page whose chosen device decides nextId and whether activate emits
 * destroySpecialJob.
 */
#pragma once

#include "Veltrano3/wizard/AbstractWizardPage.h"

#include <memory>

namespace Ui {
class FOpticalPathPage;
}

// Page 1: the device whose optical path is corrected.
class COpticalPathPage : public CAbstractWizardPage
{
    Q_OBJECT
public:
    explicit COpticalPathPage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent = nullptr);
    // Defined in the source file, because unique_ptr can't delete the Ui class while it is
    // incomplete.
    ~COpticalPathPage() override;

    int nextId() const override;

signals:
    void destroySpecialJob();

public slots:
    void activate() override;

private:
    std::unique_ptr<Ui::FOpticalPathPage> ui;
};
