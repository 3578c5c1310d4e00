#ifndef CATALEX_REGISTRY_H
#define CATALEX_REGISTRY_H

#include "catalex_types.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
