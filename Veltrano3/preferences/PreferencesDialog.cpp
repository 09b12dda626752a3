#include "Veltrano3/preferences/PreferencesDialog.h"

#include "Veltrano3/interfaces/IPreferencesWidget.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

CPreferencesDialog::CPreferencesDialog(QWidget* parent) : QDialog(parent), m_Tabs(new QTabWidget(this))
{
    setWindowTitle(tr("Preferences"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Tabs);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPreferencesDialog::applyPreferences);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CPreferencesDialog::addPreferencesWidget(QWidget* page)
{
    auto* preferences = qobject_cast<IPreferencesWidget*>(page);
    if (!preferences)
        return;
    m_Pages.append(page);
    m_Tabs->addTab(page, preferences->name());
}

void CPreferencesDialog::applyPreferences()
{
    for (QWidget* page : qAsConst(m_Pages)) {
        auto* preferences = qobject_cast<IPreferencesWidget*>(page);
        preferences->checkModified();
        preferences->apply();
    }
}
