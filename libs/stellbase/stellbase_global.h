#pragma once

#include <QtCore/qglobal.h>

// Symbols are hidden by default; exported classes carry this mark.
#if defined(STELLBASE_BUILDING)
#define STELLBASE_EXPORT Q_DECL_EXPORT
#else
#define STELLBASE_EXPORT Q_DECL_IMPORT
#endif
