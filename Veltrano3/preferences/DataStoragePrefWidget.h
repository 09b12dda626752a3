#pragma once

#include "Veltrano3/preferences/PreferencesPlaceholderPage.h"

class CDataStoragePrefWidget : public CPreferencesPlaceholderPage
{
    Q_OBJECT
public:
    explicit CDataStoragePrefWidget(QWidget* parent = nullptr) : CPreferencesPlaceholderPage(parent)
    {
        setName(tr("Data storage"));
        setCategory(tr("Data storage"));
        m_Keywords << name() << category();
    }
};
