#pragma once

#include <QObject>

namespace TLV_CAL {
class CAbstractNode;
}

// The job scene of the vector editor (first form: which nodes it can show).
class CJobSceneManager : public QObject
{
    Q_OBJECT
public:
    explicit CJobSceneManager(QObject* parent = nullptr) : QObject(parent) { }

    // True for a null node and for the nodes below the controller's jobs.
    static bool isDisplayableJobNode(TLV_CAL::CAbstractNode* node);
};
