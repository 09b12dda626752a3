#pragma once

#include "Veltrano3/wizard/AbstractWizardPage.h"
#include "Veltrano3/wizard/TestmarkMeasureTableModel.h"

#include <QAbstractItemDelegate>
#include <QMetaObject>
#include <QPointer>
#include <QVector>

#include <memory>

class CDoubleSpinBoxDelegate;
class CEnter2DMeasuredSquaresGraphic;
class CQorFrameProxy;
class QProgressBar;
class QPushButton;
class QTableView;
class QTextEdit;
namespace TLV_CAL {
class CBoolVariableNode;
class CIntVariableNode;
class CStringVariableNode;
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
    void lookUpNodes();
    void reportFileFailure(const QString& operation, const QString& fileName, const QString& cause);

    std::unique_ptr<C2DTestmarkMeasureTableModel> m_model;
    CQorFrameProxy* m_proxy = nullptr;
    QTableView* m_tableView = nullptr;
    QPushButton* m_load = nullptr;
    QPushButton* m_save = nullptr;
    CEnter2DMeasuredSquaresGraphic* m_graphic = nullptr;
    QPushButton* m_calculate = nullptr;
    QProgressBar* m_progress = nullptr;
    QTextEdit* m_status = nullptr;
    CDoubleSpinBoxDelegate* m_delegate = nullptr;
    // The special job's nodes go whenever the job is ended.
    QPointer<TLV_CAL::CBoolVariableNode> m_calcNode;
    QPointer<TLV_CAL::CIntVariableNode> m_progressNode;
    QPointer<TLV_CAL::CStringVariableNode> m_statusNode;
    QVector<QMetaObject::Connection> m_connections;
};
