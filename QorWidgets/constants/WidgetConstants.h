#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QList>
#include <QMap>
#include <QRegExp>
#include <QString>
#include <QStringList>

// Constant data that the widget and converter classes of the library share.
// Each is defined once here and read by the classes named beside it.
namespace QorWidgets {

// The node value types (as GetNodeType reports them) that a widget class
// accepts, by class name; empty for a class that is not listed.
QORWIDGETS_EXPORT QList<int> acceptedNodeTypes(const QString& className);
QORWIDGETS_EXPORT bool acceptsNodeType(const QString& className, int type);
// Every class that has a list, in table order.
QORWIDGETS_EXPORT QStringList classesWithAcceptedNodeTypes();

// QorSimpleJobSelector: the prefix of the controller's jobs and the path of
// its selected-job status node.
QORWIDGETS_EXPORT const QString& jobPrefix();
QORWIDGETS_EXPORT const QString& selectedJobNodePath();

// Proxies, consumers and path widgets: the proxy a widget binds to unless its
// form names another, and the address a new proxy starts with.
QORWIDGETS_EXPORT const QString& defaultProxyName();
QORWIDGETS_EXPORT const QString& defaultControllerAddress();

// QorSimpleScriptEditor: keywords and built-in function names of the
// controller's script language, in the order the editor offers them.
QORWIDGETS_EXPORT const QStringList& scriptKeyWords();
QORWIDGETS_EXPORT const QStringList& scriptFunctionNames();

// CScriptHighlighter: the expressions that start and end a block comment.
QORWIDGETS_EXPORT const QRegExp& commentStartExpression();
QORWIDGETS_EXPORT const QRegExp& commentEndExpression();

// QorLutEditor: grid-size label to look-up-table modulo, by exact label.
QORWIDGETS_EXPORT const QMap<QString, int>& lutSizeToModuloMap();

// Vector converters: the SVG writer's generator text and the identifier of
// its y-flipping group; the IGES reader's default unit.
QORWIDGETS_EXPORT const QString& svgGeneratorText();
QORWIDGETS_EXPORT const QString& svgCoordinateTransformId();
QORWIDGETS_EXPORT const QString& igesDefaultUnit();

} // namespace QorWidgets
