#pragma once

#include "Veltrano3/preferences/PreferencesPlaceholderPage.h"

class CFontsPrefWidget : public CPreferencesPlaceholderPage
{
    Q_OBJECT
public:
    explicit CFontsPrefWidget(QWidget* parent = nullptr) : CPreferencesPlaceholderPage(parent)
    {
        setName(tr("Fonts"));
        setCategory(tr("Fonts"));
        m_Keywords << name();
    }
};
