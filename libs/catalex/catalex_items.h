#ifndef CATALEX_ITEMS_H
#define CATALEX_ITEMS_H

#include "catalex_types.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
