#pragma once

#include <QtPlugin>

class CPageData;

// A scene node that draws from the view's page layout.
class IPageData
{
public:
    virtual ~IPageData() = default;
    virtual void setPageData(CPageData* pageData) = 0;
};

#define IPageData_iid "telvor.widgets.IPageData/1.0"
Q_DECLARE_INTERFACE(IPageData, IPageData_iid)
