#pragma once

#include "Veltrano3/wizard/AbstractWizardPage.h"
#include "Veltrano3/wizard/TestmarkMeasureTableModel.h"

#include <QAbstractItemDelegate>
#include <QMetaObject>
#include <QPointer>
#include <QVector>

#include <memory>

class CDoubleSpinBoxDelegate;
namespace TLV_CAL {
class CBoolVariableNode;
class CIntVariableNode;
class CStringVariableNode;
}
namespace Ui {
class C2DTestmarkMeasurePage;
}

// Page 10: the operator types the distances measured on the pincushion test
// mark and starts the firmware's squares calculation.
class C2DTestmarkMeasurePage : public CAbstractWizardPage
{
    Q_OBJECT
public:
    explicit C2DTestmarkMeasurePage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent = nullptr);
    ~C2DTestmarkMeasurePage() override;

    bool isComplete() const override;
    bool validatePage() override;
    int nextId() const override;

    C2DTestmarkMeasureTableModel* model() const { return m_model.get(); }

    void pageBecameCurrent() override;
    void activate() override;
    void deactivate() override;

signals:
    void newColumn(C2DTestmarkMeasureTableModel::ESegmentType segmentType);
    void newRow(int row);

private:
    void onTableCurrentChanged(const QModelIndex& current);
    void onEditorClosed(QWidget* editor, QAbstractItemDelegate::EndEditHint hint);
    void onCalculateClicked();
    void onCalculateChanged();
    void onProgressChanged();
    void onStatusChanged();
    void onLoadClicked();
    void onSaveClicked();
    void onNodeCreated(const QString& nodeName);
    void onOperationFinished(uint operationId);
    void bindVariables();
    void reportFileFailure(const QString& operation, const QString& fileName, const QString& cause);
    bool calculationRunning() const;

    std::unique_ptr<C2DTestmarkMeasureTableModel> m_model;
    std::unique_ptr<Ui::C2DTestmarkMeasurePage> ui;
    CDoubleSpinBoxDelegate* m_delegate = nullptr;
    // The special job's nodes go whenever the job is ended.
    QPointer<TLV_CAL::CBoolVariableNode> m_calcNode;
    QPointer<TLV_CAL::CIntVariableNode> m_progressNode;
    QPointer<TLV_CAL::CStringVariableNode> m_statusNode;
    // The write that starts the calculation, until it has reached the
    // controller's cache: the variable still reads false meanwhile.
    uint m_calculateOperation = 0;
    QVector<QMetaObject::Connection> m_connections;
    QVector<QMetaObject::Connection> m_variableConnections;
};
