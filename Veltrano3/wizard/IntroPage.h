#pragma once

#include "Veltrano3/wizard/AbstractWizardPage.h"

#include <memory>

namespace Ui {
class FIntroPage;
}

// Page 0: the operator chooses what the wizard does.
class CIntroPage : public CAbstractWizardPage
{
    Q_OBJECT
    // The field "SaveWithBack" lives here; a declared property, since QWizard
    // warns on every write to a dynamic one.
    Q_PROPERTY(bool SaveWithBack MEMBER m_saveWithBack)
public:
    explicit CIntroPage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent = nullptr);
    ~CIntroPage() override;

    int nextId() const override { return m_nextId; }
    bool validatePage() override;

signals:
    void destroySpecialJob();
    void needSpecialJob();

public slots:
    void activate() override;
    void deactivate() override;
    void onCreateToggled(bool checked);
    void onAdjustToggled(bool checked);
    void onImproveToggled(bool checked);
    void onImportToggled(bool checked);
    void onLoadToggled(bool checked);
    void onSaveToggled(bool checked);
    void onVerifyToggled(bool checked);
    void onResetToggled(bool checked);

private:
    void choose(int nextId, bool clearSaveWithBack, bool checkLasers);

    std::unique_ptr<Ui::FIntroPage> ui;
    // The correction load Next started; the wizard goes on once it succeeded.
    uint m_loadOperation = 0;
    bool m_loaded = false;
    QMetaObject::Connection m_loadFinished;
    int m_nextId = 22;
    bool m_saveWithBack = false;
};
