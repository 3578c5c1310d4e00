#pragma once

#include <QtCore/qglobal.h>

#if defined(RECORVO_BUILDING)
#define RECORVO_EXPORT Q_DECL_EXPORT
#else
#define RECORVO_EXPORT Q_DECL_IMPORT
#endif
