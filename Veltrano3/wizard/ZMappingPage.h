#pragma once

#include "Veltrano3/wizard/AbstractWizardPage.h"

#include <QAbstractItemDelegate>
#include <QPointer>

#include <memory>

class CDoubleSpinBoxDelegate;
class CZMappingTableModel;
namespace TLV_CAL {
class CStringVariableNode;
}
namespace Ui {
class CZMappingPage;
}

// Page 17: the controller's Z mapping ("m_zmd.zmap_text") as a table and a
// chart with its fitted parabola. The operator corrects outliers, each
// correction written back at once, and Apply has the controller take the
// mapping; while the controller withholds "m_zmd.calc" the page is not
// complete.
class CZMappingPage : public CAbstractWizardPage
{
    Q_OBJECT
public:
    explicit CZMappingPage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent = nullptr);
    ~CZMappingPage() override;

    bool isComplete() const override;
    bool validatePage() override;
    int nextId() const override;
    CZMappingTableModel* model() const { return m_model; }

public slots:
    void activate() override;
    void deactivate() override;
    void pageBecameCurrent() override;
    void onDataVariableChanged(QObject* sender);
    void onCalcNodeModified(QObject* sender, int resrved);

private:
    TLV_CAL::CStringVariableNode* zmapTextNode();
    TLV_CAL::CAbstractNode* calcNode();
    void onModelDataChanged();
    void onEditorClosed(QWidget* editor, QAbstractItemDelegate::EndEditHint hint);
    void onApplyClicked();
    void setupChartMaterials();
    void updateChart();
    void clearStatus();

    std::unique_ptr<Ui::CZMappingPage> ui;
    CZMappingTableModel* m_model = nullptr;
    CDoubleSpinBoxDelegate* m_lengthDelegate = nullptr;
    CDoubleSpinBoxDelegate* m_translatorDelegate = nullptr;
    // Known between activation and deactivation; looked up again when its object goes.
    QPointer<TLV_CAL::CStringVariableNode> m_zmapTextNode;
    bool m_active = false;
    bool m_complete = true;
};
