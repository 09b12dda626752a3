#pragma once

#include "Veltrano3/wizard/AbstractWizardPage.h"

#include <QWizardPage>

#include <functional>
#include <memory>

namespace Ui {
class FWildcardPage;
class FErrorPage;
}

// Stands in for a page whose work is still to come: it has its place in the
// flow and nothing else.
class CPlaceholderPage : public CAbstractWizardPage
{
    Q_OBJECT
public:
    CPlaceholderPage(TLV_CAL::CAbstractSystemController* controller, const QString& name, std::function<int()> next,
                     QWidget* parent = nullptr);
    int nextId() const override { return m_next ? m_next() : -1; }

signals:
    void needSpecialJob();

private:
    std::function<int()> m_next;
};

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
