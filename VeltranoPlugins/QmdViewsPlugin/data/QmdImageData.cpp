/*
 * Frees the image bytes and returns the record's share of the common budget, if it has one.
 */
#include "VeltranoPlugins/QmdViewsPlugin/data/QmdImageData.h"

CQmdImageData::~CQmdImageData()
{
    delete m_data;
    if (m_budget)
        m_budget->fetch_sub(m_budgetBytes);
}
