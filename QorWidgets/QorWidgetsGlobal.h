/*
 * Defines the export macro that marks the library's public classes.
 */
#pragma once

#include <QtGlobal>

#define QORWIDGETS_EXPORT Q_DECL_EXPORT
