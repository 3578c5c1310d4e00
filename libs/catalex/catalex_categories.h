#ifndef CATALEX_CATEGORIES_H
#define CATALEX_CATEGORIES_H

#include "catalex_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Typed access adapters of the items bound to common typed items and of the compound
 * items delivered as their split; see catalex_access.h for their behaviour. */
CATALEX_API ast_dataitem_value_t ast_dataitem_001_010_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_001_010_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_001_050_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_001_050_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_001_060_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_001_060_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_001_070_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_001_070_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_001_080_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_001_080_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_001_090_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_001_090_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_001_100_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_001_100_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_001_161_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_001_161_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_001_200_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_001_200_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_001_RFS_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_001_SPF_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_002_000_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_002_000_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_002_010_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_002_010_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_002_020_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_002_020_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_002_030_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_002_030_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_002_041_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_002_041_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_002_RFS_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_002_SPF_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_004_000_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_004_000_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_004_010_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_004_010_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_004_020_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_004_020_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_004_030_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_004_030_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_004_035_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_004_035_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_004_REF_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_004_SPF_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_008_000_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_008_000_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_008_010_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_008_010_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_008_090_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_008_090_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_008_RFS_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_008_SPF_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_010_000_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_010_010_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_010_010_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_010_041_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_010_041_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_010_060_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_010_060_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_010_090_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_010_090_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_010_091_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_010_140_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_010_140_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_010_161_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_010_161_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_010_200_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_010_200_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_010_202_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_010_220_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_010_220_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_010_245_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_010_REF_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_010_SPF_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_015_010_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_015_010_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_015_145_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_015_145_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_015_161_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_015_161_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_016_000_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_016_000_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_016_010_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_016_010_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_016_015_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_016_015_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_016_140_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_016_140_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_016_400_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_016_400_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_019_000_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_019_000_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_019_010_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_019_010_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_019_140_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_019_140_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_019_600_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_019_REF_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_019_SPF_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_020_010_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_020_010_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_020_041_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_020_042_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_020_070_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_020_070_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_020_090_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_020_090_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_020_105_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_020_110_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_020_140_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_020_140_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_020_161_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_020_161_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_020_202_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_020_220_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_020_245_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_020_250_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_020_REF_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_020_SPF_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_021_010_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_021_010_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_021_015_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_021_015_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_021_030_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_021_030_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_021_070_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_021_070_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_021_071_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_021_071_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_021_072_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_021_072_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_021_073_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_021_073_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_021_074_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_021_075_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_021_075_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_021_076_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_021_077_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_021_077_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_021_080_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_021_080_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_021_110_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_021_130_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_021_130_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_021_131_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_021_131_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_021_155_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_021_155_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_021_157_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_021_157_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_021_161_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_021_161_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_021_170_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_021_170_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_021_220_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_021_250_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_021_A02_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_021_A02_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_021_A09_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_021_A09_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_021_A10_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_021_A10_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_021_REF_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_021_SPF_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_023_000_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_023_010_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_023_010_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_023_070_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_023_070_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_023_REF_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_023_SPF_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_034_000_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_034_000_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_034_010_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_034_010_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_034_020_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_034_020_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_034_030_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_034_030_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_034_041_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_034_041_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_034_REF_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_034_SPF_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_062_010_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_062_010_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_062_015_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_062_015_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_062_040_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_062_040_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_062_060_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_062_060_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_062_070_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_062_070_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_062_100_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_062_105_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_062_120_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_062_120_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_062_185_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_062_245_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_062_REF_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_062_SPF_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_063_010_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_063_010_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_063_015_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_063_015_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_063_030_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_063_030_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_063_050_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_063_050_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_063_REF_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_063_SPF_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_065_000_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_065_000_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_065_010_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_065_010_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_065_015_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_065_015_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_065_030_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_065_030_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_065_REF_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_065_SPF_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_240_000_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_240_000_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_240_010_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_240_010_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_240_140_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_t ast_dataitem_240_140_encode_ex(uint8_t* destination, uint64_t size,
                                                          ast_dataitem_entry_t entry);
CATALEX_API ast_dataitem_value_t ast_dataitem_240_REF_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
CATALEX_API ast_dataitem_value_t ast_dataitem_240_SPF_decode_ex(void* value, uint64_t size,
                                                                ast_dataitem_t item);
#ifdef __cplusplus
}
#endif

#endif
