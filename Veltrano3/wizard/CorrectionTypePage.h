#pragma once

#include "Veltrano3/wizard/AbstractWizardPage.h"

#include <QPointer>

#include <memory>

namespace TLV_CAL {
class CVariableNode;
}
namespace Ui {
class FCorrectionTypePage;
}

// Page 2: the kind of correction, written to the controller at once.
class CCorrectionTypePage : public CAbstractWizardPage
{
    Q_OBJECT
public:
    explicit CCorrectionTypePage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent = nullptr);
    ~CCorrectionTypePage() override;

    void initializePage() override;
    bool validatePage() override;
    int nextId() const override;

signals:
    void needSpecialJob();

public slots:
    void deactivate() override;
    void onSelectionChanged();

private:
    bool typeChanged() const;

    std::unique_ptr<Ui::FCorrectionTypePage> ui;
    QPointer<TLV_CAL::CVariableNode> m_modeNode;
    QString m_initialMode;
    // What the page wrote last: the controller's answer may still be on its way at Next.
    QString m_chosenMode;
};
