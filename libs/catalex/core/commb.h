// Mode S helpers of the Comm-B register decoders that other decoders may share.
#ifndef CATALEX_CORE_COMMB_H
#define CATALEX_CORE_COMMB_H

#include <cstdint>

namespace catalex {

// Pressure altitude of a Mode-C (Gillham) reply. The 12 pulses are given in the order
// A4 A2 A1 B4 B2 B1 C4 C2 C1 D4 D2 D1 from bit 11 down to bit 0. False for codes that no
// altitude encoder sends (among them the all-zero reply, "no altitude").
bool gillham_altitude(uint32_t pulses, int32_t* feet);

} // namespace catalex

#endif
