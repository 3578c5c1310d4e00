#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// The fuzz input as the body of one data block of the given category, its LEN
// over the whole and the body cut where LEN can no longer say it.
inline std::vector<uint8_t> one_block(int category, const uint8_t* data, size_t size)
{
    const size_t body = size > 65532 ? 65532 : size;
    std::vector<uint8_t> block(3 + body);
    block[0] = static_cast<uint8_t>(category);
    block[1] = static_cast<uint8_t>((3 + body) >> 8);
    block[2] = static_cast<uint8_t>(3 + body);
    if (body != 0) // memcpy from a null pointer is undefined even for no octets
        std::memcpy(block.data() + 3, data, body);
    return block;
}
