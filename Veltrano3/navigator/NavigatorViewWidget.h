#pragma once

#include "TLV_Kovlink/api/Kovlink.h"
#include "Veltrano3/widgets/ExtendedTreeView.h"

#include <QString>

namespace TLV_CAL {
class CAbstractSystemController;
}

// The navigator: the controllers' node trees (first form: the signals and
// slots the program wires and the level-move rule).
class CNavigatorViewWidget : public CExtendedTreeView
{
    Q_OBJECT
public:
    explicit CNavigatorViewWidget(QWidget* parent = nullptr);

    // False when a sibling of the node is of a type the loaded navigator
    // filter hides (a move would place the node among rows the user cannot see).
    bool isMoveWithinLevelAllowed(HNodeObject nodeHandle);

signals:
    void resourceContextChanged(TLV_CAL::CAbstractSystemController* controller, QObject* node);

public slots:
    void process_createNodeOperationStarted(TLV_CAL::CAbstractSystemController* controller, uint operationId,
                                            QString nodePath, QString requestedNodeName);
    void process_deleteNodeOperationStarted(TLV_CAL::CAbstractSystemController* controller, uint operationId,
                                            HNodeObject parentNodeHandle, HNodeObject nodeHandle);
    void process_loadFileOperationStarted(TLV_CAL::CAbstractSystemController* controller, uint operationId,
                                          HNodeObject parentNodeHandle);
    void process_loadSubtreeOperationStarted(TLV_CAL::CAbstractSystemController* controller, uint operationId,
                                             QString parentNodeName);
};
