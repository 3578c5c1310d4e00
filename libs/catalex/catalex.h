/* catalex: ASTERIX decoder and encoder with a flat C interface.
 * Nothing is allocated inside the library: every operation fills a structure that
 * the caller provides and owns. */
#ifndef CATALEX_H
#define CATALEX_H

#include "catalex_access.h"
#include "catalex_cat001.h"
#include "catalex_cat002.h"
#include "catalex_cat004.h"
#include "catalex_cat008.h"
#include "catalex_cat010.h"
#include "catalex_cat015.h"
#include "catalex_cat016.h"
#include "catalex_cat019.h"
#include "catalex_cat020.h"
#include "catalex_cat021.h"
#include "catalex_cat023.h"
#include "catalex_cat034.h"
#include "catalex_cat048.h"
#include "catalex_cat062.h"
#include "catalex_cat063.h"
#include "catalex_cat065.h"
#include "catalex_cat240.h"
#include "catalex_categories.h"
#include "catalex_codec.h"
#include "catalex_convert.h"
#include "catalex_items.h"
#include "catalex_keyword.h"
#include "catalex_library.h"
#include "catalex_registry.h"
#include "catalex_text.h"
#include "catalex_types.h"

#endif
