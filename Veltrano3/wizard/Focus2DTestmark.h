#pragma once

#include "Veltrano3/wizard/AbstractWizardPage.h"

#include <QList>
#include <QMetaObject>

#include <memory>

class CPatternCheck;

namespace Ui {
class CFocus2DTestmark;
}

// Page 13: the 2D focus test mark, circles along a quadrant's diagonal, with
// a drawing of the pattern beside the form.
class CFocus2DTestmark : public CAbstractTestmarkPage
{
    Q_OBJECT
public:
    explicit CFocus2DTestmark(TLV_CAL::CAbstractSystemController* controller, QWidget* parent = nullptr);
    ~CFocus2DTestmark() override;

    int nextId() const override;
    // Also false while the test pattern contradicts itself.
    bool isComplete() const override;

public slots:
    void activate() override;
    void deactivate() override;
    void pageBecameCurrent() override;

private:
    std::unique_ptr<Ui::CFocus2DTestmark> ui;
    CPatternCheck* m_patternCheck = nullptr;
    QList<QMetaObject::Connection> m_activeConnections;
};
