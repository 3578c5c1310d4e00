#ifndef CATALEX_CODEC_H
#define CATALEX_CODEC_H

#include "catalex_types.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
