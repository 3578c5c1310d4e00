#ifndef CATALEX_ACCESS_H
#define CATALEX_ACCESS_H

#include "catalex_types.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
