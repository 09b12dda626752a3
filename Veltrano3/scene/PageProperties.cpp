/*
 * Stores a page's matrix and rectangle, leaving the old value alone when the new one is equal.
 */
#include "Veltrano3/scene/PageProperties.h"

CPageProperties::CPageProperties(QObject* parent)
    : QObject(parent)
    , m_pageRect()
{
}

void CPageProperties::setPageMatrix(const QMatrix4x4& matrix)
{
    if (m_pageMatrix != matrix)
        m_pageMatrix = matrix;
}

void CPageProperties::setPageRect(const QRectF& rect)
{
    if (m_pageRect != rect)
        m_pageRect = rect;
}

