#pragma once

#include "Veltrano3/preferences/PreferencesPlaceholderPage.h"

class CApplicationLogPrefWidget : public CPreferencesPlaceholderPage
{
    Q_OBJECT
public:
    explicit CApplicationLogPrefWidget(QWidget* parent = nullptr) : CPreferencesPlaceholderPage(parent)
    {
        setName(tr("ApplicationLog"));
        setCategory(tr("Log files"));
        m_Keywords << name();
    }
};
