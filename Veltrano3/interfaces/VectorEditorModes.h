/*
 * Defines the mode values that the editor interfaces exchange and declares each enum to Qt's
 * meta-type system, so that it can travel in a QVariant. The values are written out, so reordering
 * the enumerators does not change them.
 */
#pragma once

#include <QMetaType>

// The modes of a vector editor view.
enum VectorEditorViewMode
{
    ViewMode2D = 0,
    ViewMode3D = 1
};

enum VectorEditorProjectionMode
{
    ProjectionModeParallel = 0,
    ProjectionModePerspective = 1
};

enum VectorEditorInteractionMode
{
    InteractionModeNone = 0,
    InteractionModeObject = 1,
    InteractionModeEdit = 2
};

enum VectorEditorTransformationMode
{
    TransformationModeNone = 0,
    TransformationModeMove = 1,
    TransformationModeRotate = 2,
    TransformationModeScale = 3
};

Q_DECLARE_METATYPE(VectorEditorViewMode)
Q_DECLARE_METATYPE(VectorEditorProjectionMode)
Q_DECLARE_METATYPE(VectorEditorInteractionMode)
Q_DECLARE_METATYPE(VectorEditorTransformationMode)
