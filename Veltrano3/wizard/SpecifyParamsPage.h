#pragma once

#include "Veltrano3/wizard/AbstractWizardPage.h"

#include <memory>

namespace Ui {
class FSpecifyParamsPage;
}

// Page 3: the scan head's details and the line-handling scale, bound to the
// correction device while the page is shown.
class CSpecifyParamsPage : public CAbstractWizardPage
{
    Q_OBJECT
public:
    explicit CSpecifyParamsPage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent = nullptr);
    ~CSpecifyParamsPage() override;

    void initializePage() override;
    void cleanupPage() override;
    int nextId() const override;

public slots:
    void activate() override;
    void deactivate() override;

private:
    std::unique_ptr<Ui::FSpecifyParamsPage> ui;
    HController m_boundHandle = -1;
};
