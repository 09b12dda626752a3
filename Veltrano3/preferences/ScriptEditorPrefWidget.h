#pragma once

#include "Veltrano3/preferences/PreferencesPlaceholderPage.h"

class CScriptEditorPrefWidget : public CPreferencesPlaceholderPage
{
    Q_OBJECT
public:
    explicit CScriptEditorPrefWidget(QWidget* parent = nullptr) : CPreferencesPlaceholderPage(parent)
    {
        setName(tr("Script editor"));
        setCategory(tr("Script editor"));
        m_Keywords << name();
    }
};
