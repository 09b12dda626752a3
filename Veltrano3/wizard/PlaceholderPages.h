#pragma once

#include "Veltrano3/wizard/AbstractWizardPage.h"

#include <QWizardPage>

#include <memory>

namespace Ui {
class FWildcardPage;
class FErrorPage;
}

// Registered but reached by no page.
class CCalcRaytracingPage : public CAbstractWizardPage
{
    Q_OBJECT
public:
    explicit CCalcRaytracingPage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent = nullptr);
    int nextId() const override { return 7; }
};

// Ends the paths that are not implemented.
class CWildcardPage : public QWizardPage
{
    Q_OBJECT
public:
    explicit CWildcardPage(QWidget* parent = nullptr);
    ~CWildcardPage() override;
    int nextId() const override { return -1; }

private:
    std::unique_ptr<Ui::FWildcardPage> ui;
};

// Ends the paths that cannot go on.
class CErrorPage : public QWizardPage
{
    Q_OBJECT
public:
    explicit CErrorPage(QWidget* parent = nullptr);
    ~CErrorPage() override;
    int nextId() const override { return -1; }

private:
    std::unique_ptr<Ui::FErrorPage> ui;
};
