#pragma once

#include "Veltrano3/wizard/AbstractWizardPage.h"

#include <QList>
#include <QMetaObject>
#include <QSet>
#include <QStringList>

#include <memory>

class CPatternCheck;

namespace Ui {
class FExec2DTestmarkPage;
}

// Pages 4 and 6: the X/Y-pincushion test mark, marked uncorrected (create
// mode) or with the new correction (verify mode).
class CExec2DTestmarkPage : public CAbstractTestmarkPage
{
    Q_OBJECT
public:
    CExec2DTestmarkPage(TLV_CAL::CAbstractSystemController* controller, bool verifyMode, QWidget* parent = nullptr);
    ~CExec2DTestmarkPage() override;

    bool isVerifyMode() const { return m_verifyMode; }
    int nextId() const override;
    // Also false while the pattern asks to mark more squares than it has.
    bool isComplete() const override;

signals:
    void needSpecialJob();

public slots:
    void activate() override;
    void deactivate() override;
    void pageBecameCurrent() override;
    void prepareSpecialJob() override;

private slots:
    void onNodeCreated(TLV_CAL::CAbstractSystemController* sender, QString nodeName);

private:
    void writeJobMode();
    QStringList flagPaths();
    void writeFlag(const QString& path);

    std::unique_ptr<Ui::FExec2DTestmarkPage> ui;
    CPatternCheck* m_patternCheck = nullptr;
    const bool m_verifyMode;
    QList<QMetaObject::Connection> m_activeConnections;
    // The flags written since the page was entered, by their variables: the
    // page's showing, the job's result and the controller's announcement of
    // the job's variables may arrive in any order, each flag goes once.
    QSet<HNodeObject> m_writtenFlags;
};
