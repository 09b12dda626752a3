#pragma once

#include "Veltrano3/wizard/AbstractWizardPage.h"

#include <QPointer>

#include <memory>

namespace TLV_CAL {
class CVariableNode;
}
namespace Ui {
class FImproveWarningPage;
}

// Page 18: warns that improving overwrites the current correction and offers
// to save it to a file first.
class CImproveWarningPage : public CAbstractWizardPage
{
    Q_OBJECT
public:
    explicit CImproveWarningPage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent = nullptr);
    ~CImproveWarningPage() override;

    int nextId() const override { return 19; }

public slots:
    void onFileSaveDistortion_triggered();

private:
    std::unique_ptr<Ui::FImproveWarningPage> ui;
    QPointer<TLV_CAL::CVariableNode> m_dstNameNode;
};
