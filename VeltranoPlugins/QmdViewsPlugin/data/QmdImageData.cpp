#include "VeltranoPlugins/QmdViewsPlugin/data/QmdImageData.h"

CQmdImageData::~CQmdImageData()
{
    delete m_data;
}
