#ifndef CATALEX_CAT048_H
#define CATALEX_CAT048_H

#include "catalex_types.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
