#ifndef CATALEX_CATEGORIES_H
#define CATALEX_CATEGORIES_H

#include "catalex_types.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
