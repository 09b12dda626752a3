#pragma once

#include "Veltrano3/preferences/PreferencesPlaceholderPage.h"

class CMessageLogPrefWidget : public CPreferencesPlaceholderPage
{
    Q_OBJECT
public:
    explicit CMessageLogPrefWidget(QWidget* parent = nullptr) : CPreferencesPlaceholderPage(parent)
    {
        setName(tr("MessageLog"));
        setCategory(tr("Log files"));
        m_Keywords << name();
    }
};
