#pragma once

#include "Veltrano3/preferences/PreferencesPlaceholderPage.h"

class CPensPrefWidget : public CPreferencesPlaceholderPage
{
    Q_OBJECT
public:
    explicit CPensPrefWidget(QWidget* parent = nullptr) : CPreferencesPlaceholderPage(parent)
    {
        setName(tr("Pens"));
        setCategory(tr("Pens"));
        m_Keywords << name();
    }
};
