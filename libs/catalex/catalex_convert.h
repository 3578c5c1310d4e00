/* Conversion of the newer monoradar categories' flat structures into the older ones, so
 * that a host can treat CAT034 as CAT002 and CAT048 as CAT001 (and assemble the result
 * with ast_datarecord_002_assemble or ast_datarecord_001_assemble). */
#ifndef CATALEX_CONVERT_H
#define CATALEX_CONVERT_H

#include "catalex_cat001.h"
#include "catalex_cat002.h"
#include "catalex_cat034.h"
#include "catalex_cat048.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Message type (north marker and sector crossing only; others are logged and left
 * out), data source, sector and time of day; an input that is not valid gives all zero. */
CATALEX_API ast_cat002_t ast_datarecord_convert_034_002(ast_cat034_t cat034);

/* Data source, descriptor, positions, Mode-3/A, Mode-C, truncated time, track number,
 * status and velocity; where a value cannot be carried exactly the raw field is set and
 * the scaled value left so that the encoder writes the raw one. An input that is not
 * valid gives all zero. */
CATALEX_API ast_cat001_t ast_datarecord_convert_048_001(ast_cat048_t cat048);

#ifdef __cplusplus
}
#endif

#endif
