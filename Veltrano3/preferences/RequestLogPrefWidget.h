#pragma once

#include "Veltrano3/preferences/PreferencesPlaceholderPage.h"

class CRequestLogPrefWidget : public CPreferencesPlaceholderPage
{
    Q_OBJECT
public:
    explicit CRequestLogPrefWidget(QWidget* parent = nullptr) : CPreferencesPlaceholderPage(parent)
    {
        setName(tr("RequestLog"));
        setCategory(tr("Log files"));
        m_Keywords << name();
    }
};
