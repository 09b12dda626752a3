#pragma once

#include "Veltrano3/wizard/AbstractWizardPage.h"

#include <QList>
#include <QMetaObject>

#include <memory>

namespace Ui {
class FImproveTestmarkPage;
}

// Page 19: the grid and scales of the improve test mark, which the special
// job "TestmarkImprove" marks. Next saves the controller's current correction
// as the backup that every improvement starts from.
class CImproveTestmarkPage : public CAbstractTestmarkPage
{
    Q_OBJECT
public:
    explicit CImproveTestmarkPage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent = nullptr);
    ~CImproveTestmarkPage() override;

    bool validatePage() override;
    int nextId() const override { return 20; }

signals:
    void needSpecialJob();

public slots:
    // Only the wizard page's own steps: the page sets no job mode and does
    // not follow the PLC state.
    void activate() override;
    void deactivate() override;

private:
    std::unique_ptr<Ui::FImproveTestmarkPage> ui;
    QList<QMetaObject::Connection> m_activeConnections;
    HController m_boundHandle = HController(-1);
};
