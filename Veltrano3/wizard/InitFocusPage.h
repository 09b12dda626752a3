#pragma once

#include "Veltrano3/wizard/AbstractWizardPage.h"

#include <QList>
#include <QMetaObject>

#include <memory>

class CPatternCheck;

namespace Ui {
class CInitFocusPage;
}

// Page 8: the preliminary focus test mark, two circles of dots marked while
// the focus translator runs through its Z range.
class CInitFocusPage : public CAbstractTestmarkPage
{
    Q_OBJECT
public:
    explicit CInitFocusPage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent = nullptr);
    ~CInitFocusPage() override;

    int nextId() const override;
    // Also false while the test pattern contradicts itself.
    bool isComplete() const override;

public slots:
    void activate() override;
    void deactivate() override;
    void pageBecameCurrent() override;

private:
    std::unique_ptr<Ui::CInitFocusPage> ui;
    CPatternCheck* m_patternCheck = nullptr;
    QList<QMetaObject::Connection> m_activeConnections;
};
