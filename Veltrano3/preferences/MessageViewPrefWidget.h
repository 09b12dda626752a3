#pragma once

#include "Veltrano3/preferences/PreferencesPlaceholderPage.h"

class CMessageViewPrefWidget : public CPreferencesPlaceholderPage
{
    Q_OBJECT
public:
    explicit CMessageViewPrefWidget(QWidget* parent = nullptr) : CPreferencesPlaceholderPage(parent)
    {
        setName(tr("Message view"));
        setCategory(tr("Message view"));
        m_Keywords << name();
    }
};
