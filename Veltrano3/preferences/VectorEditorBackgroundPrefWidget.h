#pragma once

#include "Veltrano3/preferences/PreferencesPlaceholderPage.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"

class CVectorEditorBackgroundPrefWidget : public CPreferencesPlaceholderPage
{
    Q_OBJECT
public:
    explicit CVectorEditorBackgroundPrefWidget(QWidget* parent = nullptr) : CPreferencesPlaceholderPage(parent)
    {
        setName(tr("Background"));
        setCategory(CUserInterfaceUtils::getPlainViewTitle(9));
        m_Keywords << name() << category();
    }
};
