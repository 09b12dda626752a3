#pragma once

#include "Veltrano3/wizard/AbstractWizardPage.h"

#include <QPointer>

#include <memory>

namespace TLV_CAL {
class CVariableNode;
}
namespace Ui {
class FSaveCorrectionPage;
}

// Page 7: saves the controller's correction to a file or to its
// non-volatile memory and tells the outcome of each.
class CSaveCorrectionPage : public CAbstractWizardPage
{
    Q_OBJECT
public:
    explicit CSaveCorrectionPage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent = nullptr);
    ~CSaveCorrectionPage() override;

    void initializePage() override;
    void cleanupPage() override;
    int nextId() const override { return -1; }
    // The file name a controller's "dst_name" may propose: its last path
    // component without separators and "..", so that it names a file in the
    // dialog's start folder and nowhere else.
    static QString proposedFileName(const QString& dstName);

public slots:
    void activate() override;
    void onOperationFinished(uint operationId, bool success);
    void onFileSaveDistortion_triggered();
    void onControllerSaveConfiguration_triggered();
    void updateBackButton();

private:
    TLV_CAL::CVariableNode* dstNameNode();

    std::unique_ptr<Ui::FSaveCorrectionPage> ui;
    uint m_fileOperationId = 0;
    uint m_configOperationId = 0;
    QPointer<TLV_CAL::CVariableNode> m_dstNameNode;
    QString m_savedFileName;
    QMetaObject::Connection m_operationConnection;
};
