#ifndef CATALEX_TEXT_H
#define CATALEX_TEXT_H

#include "catalex_types.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
