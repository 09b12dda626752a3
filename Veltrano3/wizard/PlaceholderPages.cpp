/*
 * Builds three plain wizard pages: CCalcRaytracingPage sets just its name, size and title, while
 * the other two take their content from Ui forms.
 */
#include "Veltrano3/wizard/PlaceholderPages.h"

#include "ui_ErrorPage.h"
#include "ui_WildcardPage.h"

CCalcRaytracingPage::CCalcRaytracingPage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent)
    : CAbstractWizardPage(controller, parent)
{
    setObjectName(QStringLiteral("CCalcRaytracingPage"));
    resize(400, 300);
    setWindowTitle(tr("CCalcRaytracingPage"));
}

CWildcardPage::CWildcardPage(QWidget* parent)
    : QWizardPage(parent)
    , ui(std::make_unique<Ui::FWildcardPage>())
{
    ui->setupUi(this);
}

// Defined here because the Ui class is complete in this place.
CWildcardPage::~CWildcardPage() = default;

CErrorPage::CErrorPage(QWidget* parent)
    : QWizardPage(parent)
    , ui(std::make_unique<Ui::FErrorPage>())
{
    ui->setupUi(this);
}

CErrorPage::~CErrorPage() = default;
