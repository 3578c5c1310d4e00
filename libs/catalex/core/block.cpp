/* The data block: CAT (one octet), LEN (two octets, most significant first, counting
 * CAT and LEN too) and the records of that category back to back. LEN is the only
 * framing on the wire, so a block is sound only when its records end exactly at
 * LEN; one that ends short of it or runs past it was cut or misread. */
#include "codec_internal.h"

#include <string.h>

namespace {

constexpr uint64_t kHeaderOctets = 3;

inline uint64_t read_len(const uint8_t* octets)
{
    return (static_cast<uint64_t>(octets[1]) << 8) | octets[2];
}

inline void write_header(uint8_t* destination, int category, uint64_t len)
{
    destination[0] = static_cast<uint8_t>(category);
    destination[1] = static_cast<uint8_t>(len >> 8);
    destination[2] = static_cast<uint8_t>(len);
}

void log_too_many_records(const uint8_t* octets, uint64_t size)
{
    ast_log(AST_LOG_PANIC, "Number of datarecords %zu exceeds the limit %u.",
            static_cast<size_t>(AST_MAX_RECORDS_PER_BLOCK + 1), AST_MAX_RECORDS_PER_BLOCK);
    ast_log_hex_dump(AST_LOG_DEBUG, octets, static_cast<size_t>(size));
}

// Start of the encoders: header fields set, nothing written yet.
ast_datablock_t* encoded_start(ast_datablock_t* block, uint8_t* destination, int category,
                               ast_uap_t uap)
{
    ast_block_reset(block, destination, uap);
    block->len = kHeaderOctets;
    block->category = category;
    return block;
}

} // namespace

void ast_block_reset(ast_datablock_t* block, const uint8_t* octets, ast_uap_t uap)
{
    block->data = octets;
    block->len = 0;
    block->category = 0;
    block->uap = uap;
    block->body = octets != nullptr ? octets + kHeaderOctets : nullptr;
    block->body_length = 0;
    block->record_count = 0;
    block->valid = 0;
}

extern "C" {

void ast_datablock_decode_into(ast_datablock_t* block, const uint8_t* octets, uint64_t size,
                               ast_uap_t uap)
{
    if (block == nullptr)
        return;
    ast_block_reset(block, octets, uap);
    if (octets == nullptr || size < kHeaderOctets)
        return;
    block->category = octets[0];
    const uint64_t len = read_len(octets);
    if (size < len)
        return;
    block->len = len;
    block->body_length = len >= kHeaderOctets ? len - kHeaderOctets : 0;

    // Each record is handed every octet up to size, not only up to LEN: a record
    // that runs past LEN is caught below instead of being cut.
    uint64_t p = kHeaderOctets;
    uint64_t count = 0;
    while (p < len) {
        if (count == AST_MAX_RECORDS_PER_BLOCK) {
            ast_datarecord_t extra;
            if (ast_record_decode_into(&extra, octets + p, size - p, block->category, uap))
                log_too_many_records(octets, size);
            block->record_count = count;
            return;
        }
        ast_datarecord_t& record = block->records[count];
        if (!ast_record_decode_into(&record, octets + p, size - p, block->category, uap))
            break;
        ++count;
        p += record.length;
    }
    block->record_count = count;
    block->valid = p == len ? 1 : 0;
}

ast_datablock_t ast_datablock_decode(const uint8_t* octets, uint64_t size, ast_uap_t uap)
{
    ast_datablock_t block;
    memset(&block, 0, sizeof block);
    ast_datablock_decode_into(&block, octets, size, uap);
    return block;
}

ast_datablock_t ast_datablock_encode(uint8_t* destination, uint64_t size,
                                     const ast_datablock_request_t* request)
{
    ast_datablock_t block;
    memset(&block, 0, sizeof block);
    if (request == nullptr)
        return block;
    encoded_start(&block, destination, request->category, request->uap);
    if (destination == nullptr || size < kHeaderOctets)
        return block;
    if (request->record_count == 0 || request->record_count > AST_MAX_RECORDS_PER_BLOCK)
        return block;

    // The header goes out last, so a failed block leaves no CAT/LEN that a reader
    // could mistake for a complete one.
    uint64_t b = 0;
    for (uint64_t i = 0; i < request->record_count; ++i) {
        const ast_datarecord_request_t& wanted = request->records[i];
        if (wanted.category != request->category)
            break;
        block.records[i] = ast_datarecord_encode(destination + kHeaderOctets + b,
                                                 size - kHeaderOctets - b, &wanted);
        if (!block.records[i].valid)
            break;
        block.record_count = i + 1;
        b += block.records[i].length;
    }
    block.body_length = b;
    block.len = b + kHeaderOctets;
    if (block.record_count != request->record_count || block.len > AST_MAX_BLOCK_LENGTH)
        return block;
    write_header(destination, block.category, block.len);
    block.valid = 1;
    return block;
}

ast_datablock_t ast_datablock_modify(uint8_t* destination, uint64_t size,
                                     const ast_datablock_t* source,
                                     const ast_modify_request_t* request)
{
    ast_datablock_t block;
    memset(&block, 0, sizeof block);
    if (source == nullptr)
        return block;
    encoded_start(&block, destination, source->category, source->uap);
    if (!source->valid || request == nullptr || destination == nullptr || size < kHeaderOctets ||
        source->record_count > AST_MAX_RECORDS_PER_BLOCK)
        return block;

    uint64_t b = 0;
    for (uint64_t i = 0; i < source->record_count; ++i) {
        block.records[i] =
            ast_datarecord_modify(destination + kHeaderOctets + b, size - kHeaderOctets - b,
                                  &source->records[i], request);
        if (!block.records[i].valid) {
            block.body_length = b;
            return block;
        }
        block.record_count = i + 1;
        b += block.records[i].length;
    }
    block.body_length = b;
    block.len = b + kHeaderOctets;
    if (block.len > AST_MAX_BLOCK_LENGTH)
        return block;
    write_header(destination, block.category, block.len);
    block.valid = 1;
    return block;
}

} // extern "C"
