#pragma once

#include "Veltrano3/wizard/AbstractWizardPage.h"

#include <QList>
#include <QMetaObject>

#include <memory>

class QDoubleSpinBox;
namespace Ui {
class FImportPage;
}

// Page 16: imports a lookup-table correction file into the controller, with
// a coefficient for each subframe the file holds.
class CImportPage : public CAbstractWizardPage
{
    Q_OBJECT
public:
    explicit CImportPage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent = nullptr);
    ~CImportPage() override;

    bool isComplete() const override;
    int nextId() const override;

    // The subframes 0 to 7 named by the file's subframe lines, one bit each;
    // 0 when it names none or cannot be read. Kept per file while the file's
    // size and time stay.
    static unsigned subframesOf(const QString& fileName);
    // The same, read from the file each time.
    static unsigned scanSubframes(const QString& fileName);

signals:
    void importFinished(bool success);

public slots:
    void activate() override;
    void deactivate() override;
    void onChooseFile();
    void onImport();
    void onFilenameChanged(QString text);
    void onImportFinished(bool success);
    void operationFinished(uint operationId, bool success);

private:
    void updateControls();
    void scanCorrectionFile(const QString& fileName);

    std::unique_ptr<Ui::FImportPage> ui;
    QList<QDoubleSpinBox*> m_coefficientWidgets;
    uint m_operationId = 0;
    bool m_importSucceeded = false;
    QList<QMetaObject::Connection> m_activeConnections;
    QMetaObject::Connection m_operationConnection;
    HController m_boundHandle = -1;
};
