#pragma once

#include "Veltrano3/preferences/PreferencesPlaceholderPage.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"

class CVectorEditorCommonPrefWidget : public CPreferencesPlaceholderPage
{
    Q_OBJECT
public:
    explicit CVectorEditorCommonPrefWidget(QWidget* parent = nullptr) : CPreferencesPlaceholderPage(parent)
    {
        setName(tr("Common"));
        setCategory(CUserInterfaceUtils::getPlainViewTitle(9));
        m_Keywords << name() << category();
    }
};
