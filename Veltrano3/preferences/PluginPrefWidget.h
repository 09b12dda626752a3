#pragma once

#include "Veltrano3/preferences/PreferencesPlaceholderPage.h"

class CPluginPrefWidget : public CPreferencesPlaceholderPage
{
    Q_OBJECT
public:
    explicit CPluginPrefWidget(QWidget* parent = nullptr) : CPreferencesPlaceholderPage(parent)
    {
        setName(tr("Plugins"));
        setCategory(tr("Plugins"));
        m_Keywords << name();
    }
};
