#pragma once

#include "Veltrano3/wizard/AbstractWizardPage.h"

#include "TLV_CAL/nodes/BoolVariableNode.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>

#include <memory>

class QMessageBox;

class CPatternCheck;

namespace Ui {
class CExec3DFocusTestmarkPage;
}

// Page 14: the 3D focus test mark, marked plane by plane; between two planes
// the job waits until the operator has moved the work piece and confirmed it.
class CExec3DFocusTestmarkPage : public CAbstractTestmarkPage
{
    Q_OBJECT
public:
    explicit CExec3DFocusTestmarkPage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent = nullptr);
    ~CExec3DFocusTestmarkPage() override;

    int nextId() const override;
    // Also false while the test pattern contradicts itself.
    bool isComplete() const override;
    // Planes times Delta Z above the working volume's height.
    bool planesExceedWorkingVolume();

public slots:
    void activate() override;
    void deactivate() override;
    void pageBecameCurrent() override;
    void updatePlanesWarning();
    void onContinueValueChanged();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void closeContinueBox();

    std::unique_ptr<Ui::CExec3DFocusTestmarkPage> ui;
    CPatternCheck* m_patternCheck = nullptr;
    // Owned by the controller's mirror, which others share: looked up on
    // activation, only disconnected on deactivation.
    QPointer<TLV_CAL::CBoolVariableNode> m_continueNode;
    QList<QMetaObject::Connection> m_activeConnections;
    QPointer<QMessageBox> m_continueBox;
    bool m_continueBoxDismissed = false;
};
