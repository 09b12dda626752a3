#pragma once

#include <QtPlugin>

// Editing of the raw lines a view shows; the raw-lines actions forward to it.
class IRawLinesModifier
{
public:
    virtual ~IRawLinesModifier() = default;
    // Bit layout left to the implementing view.
    virtual quint32 permissionMask() = 0;
    virtual void selectAllVertices() = 0;
    virtual void deselectAllVertices() = 0;
    virtual void invertSelection() = 0;
    virtual void selectNextVertex() = 0;
    virtual void selectPreviousVertex() = 0;
    virtual void selectNextPath() = 0;
    virtual void selectPreviousPath() = 0;
    virtual void selectPath() = 0;
    virtual void deselectPath() = 0;
    virtual void editSelection() = 0;
    virtual void deleteSelection() = 0;
    virtual void clipboardCut() = 0;
    virtual void clipboardCopy() = 0;
    virtual void clipboardPaste() = 0;
    virtual void addDot() = 0;
    virtual void insertVertex() = 0;
    virtual void deleteVertex() = 0;
    virtual void newLine() = 0;
    virtual void prependLine() = 0;
    virtual void appendLine() = 0;
    virtual void split() = 0;
    virtual void join() = 0;
    virtual void open() = 0;
    virtual void connect() = 0;
    virtual void pathMakeFirst() = 0;
    virtual void pathMoveUp() = 0;
    virtual void pathMoveDown() = 0;
    virtual void pathMakeLast() = 0;
    virtual void pathReverse() = 0;
    virtual void pathClose() = 0;
    virtual void pathSetStartPoint() = 0;
    virtual void createFromSubnodes() = 0;
    virtual void fill() = 0;
    virtual void optimize() = 0;
    virtual void shuffle() = 0;
    virtual void setPenId() = 0;
    virtual void addOffset() = 0;
};

#define IRawLinesModifier_iid "telvor.widgets.IRawLinesModifier/1.0"
Q_DECLARE_INTERFACE(IRawLinesModifier, IRawLinesModifier_iid)
