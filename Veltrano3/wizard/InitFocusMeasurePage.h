#pragma once

#include "Veltrano3/wizard/AbstractWizardPage.h"

#include "TLV_CAL/nodes/BoolVariableNode.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QSet>

#include <memory>

namespace Ui {
class CInitFocusMeasurePage;
}

// Page 9: the operator types the radii and best-focus angles measured on the
// preliminary focus test mark and starts the firmware's Z calculation; Next
// follows whether the controller holds a Z map.
class CInitFocusMeasurePage : public CAbstractWizardPage
{
    Q_OBJECT
public:
    explicit CInitFocusMeasurePage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent = nullptr);
    ~CInitFocusMeasurePage() override;

    bool isComplete() const override;
    bool validatePage() override;
    int nextId() const override;

    void findCalculateNode();
    void markCalculationPending();
    void onCalculateClicked();
    void onCalculateNodeChanged();
    void onZMapNodeChanged();
    void onFocusChanged(QWidget* old, QWidget* now);

public slots:
    void activate() override;
    void deactivate() override;
    void pageBecameCurrent() override;

private:
    std::unique_ptr<Ui::CInitFocusMeasurePage> ui;
    bool m_zMapValid = true;
    // The controller's mirror owns these and may replace them (a job loaded
    // anew): they are looked up again, never kept beyond their life.
    QPointer<TLV_CAL::CBoolVariableNode> m_calculateNode;
    QPointer<TLV_CAL::CBoolVariableNode> m_zMapNode;
    bool m_calculationPending = false;
    // The input boxes typed into since their editing last finished.
    QSet<QObject*> m_typedBoxes;
    QList<QMetaObject::Connection> m_activeConnections;
};
