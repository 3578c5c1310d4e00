#pragma once

// The Mode S parity (CRC-24) and its syndrome look-ups, shared by the message
// base and nothing else.

#include <cstdint>
#include <string>

namespace velmara::modes::detail {

// x^(111-k) mod G for k = 0..87; the 24 parity bit positions contribute 0.
std::uint32_t parityEntry(unsigned k);

// CRC-24 over the first `bits` bits of `data` (56 or 112 use the fast path).
std::uint32_t parity(const std::string& data, unsigned bits);

// The first bit (in ascending order) whose single inversion changes the
// syndrome (computed parity XOR received parity field) by `syndrome`; a bit of
// the parity field changes it by itself. -1 when there is none.
int firstBitFor(std::uint32_t syndrome, unsigned bits);

// The first pair i < j (ascending i, then j) whose inversion changes the
// syndrome by `syndrome`, parity-field bits counted as above; false when none.
bool firstPairFor(std::uint32_t syndrome, unsigned bits, unsigned& i, unsigned& j);

} // namespace velmara::modes::detail
