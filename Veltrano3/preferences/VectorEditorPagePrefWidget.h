#pragma once

#include "Veltrano3/preferences/PreferencesPlaceholderPage.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"

class CVectorEditorPagePrefWidget : public CPreferencesPlaceholderPage
{
    Q_OBJECT
public:
    explicit CVectorEditorPagePrefWidget(QWidget* parent = nullptr) : CPreferencesPlaceholderPage(parent)
    {
        setName(tr("Page"));
        setCategory(CUserInterfaceUtils::getPlainViewTitle(9));
        m_Keywords << name() << category();
    }
};
