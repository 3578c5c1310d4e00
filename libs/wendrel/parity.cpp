// The Mode S parity is a CRC with the 25-bit generator
// G(x) = x^24 + x^23 + ... + x^13 + x^12 + x^10 + x^3 + 1 (0x1FFF409). A 112-bit
// reply carries 88 data bits and 24 parity bits; a 56-bit reply 32 and 24. The
// parity of a message is the XOR of the remainders x^(111-k) mod G of its set data
// bits, so a short message uses the last 56 entries of the 112-bit table. The
// entries for the parity bits themselves are 0, which makes the result the CRC of
// the data bits alone; the transponder XORs it with its address (AP) or with the
// interrogator code (PI) before sending.

#include "parity_p.h"

#include <array>
#include <vector>

namespace velmara::modes::detail {

namespace {

constexpr std::uint32_t kGenerator = 0x1FFF409;

constexpr std::array<std::uint32_t, 112> makeBitTable()
{
    std::array<std::uint32_t, 112> table{};
    std::uint32_t remainder = 1; // x^0
    // Walk k downwards so that the power of x grows: entry 87 is x^24 mod G.
    for (int power = 0; power <= 111; ++power) {
        const int k = 111 - power;
        if (k <= 87)
            table[k] = remainder;
        remainder <<= 1;
        if (remainder & 0x1000000u)
            remainder ^= kGenerator;
    }
    return table;
}

constexpr std::array<std::uint32_t, 112> kBitTable = makeBitTable();
static_assert(kBitTable[0] == 0x3935EA);
static_assert(kBitTable[86] == 0x001C1B);
static_assert(kBitTable[87] == 0xFFF409);
static_assert(kBitTable[88] == 0 && kBitTable[111] == 0);

// The same table folded per byte: the parity contribution of byte value v at
// byte position p of a 112-bit message. A 56-bit message starts at position 7.
struct ByteTable
{
    std::uint32_t entry[14][256];
};

constexpr ByteTable makeByteTable()
{
    ByteTable table{};
    for (unsigned p = 0; p < 14; ++p)
        for (unsigned v = 0; v < 256; ++v) {
            std::uint32_t x = 0;
            for (unsigned b = 0; b < 8; ++b)
                if (v & (0x80u >> b))
                    x ^= kBitTable[p * 8 + b];
            table.entry[p][v] = x;
        }
    return table;
}

constexpr ByteTable kByteTable = makeByteTable();

unsigned tableOffset(unsigned bits)
{
    return bits == 112 ? 0 : 56;
}

std::uint32_t entryFor(unsigned bit, unsigned bits)
{
    const unsigned k = tableOffset(bits) + bit;
    return k < kBitTable.size() ? kBitTable[k] : 0;
}

// How inverting one bit changes the syndrome (computed parity XOR received
// parity field). A data bit changes the computed parity by its table entry; a
// bit of the last 24 leaves the computed parity alone but changes the received
// field by itself, so its syndrome is that single bit.
std::uint32_t syndromeFor(unsigned bit, unsigned bits)
{
    if (bits >= 24 && bit >= bits - 24 && bit < bits)
        return 1u << (bits - 1 - bit);
    return entryFor(bit, bits);
}

// Syndromes of all bit pairs of one message length, mapped to the first pair in
// search order. Built once; each look-up is a short probe of an open-addressed
// table instead of thousands of parity evaluations.
class PairTable
{
public:
    explicit PairTable(unsigned bits)
    {
        for (unsigned i = 0; i < bits; ++i)
            for (unsigned j = i + 1; j < bits; ++j) {
                const std::uint32_t s = syndromeFor(i, bits) ^ syndromeFor(j, bits);
                std::size_t slot = hash(s);
                while (_keys[slot] != kEmpty && _keys[slot] != s)
                    slot = (slot + 1) & (kSlots - 1);
                if (_keys[slot] == kEmpty) {
                    _keys[slot] = s;
                    _pairs[slot] = static_cast<std::uint16_t>(i << 8 | j);
                }
            }
    }

    bool find(std::uint32_t syndrome, unsigned& i, unsigned& j) const
    {
        for (std::size_t slot = hash(syndrome);; slot = (slot + 1) & (kSlots - 1)) {
            if (_keys[slot] == kEmpty)
                return false;
            if (_keys[slot] == syndrome) {
                i = _pairs[slot] >> 8;
                j = _pairs[slot] & 0xFF;
                return true;
            }
        }
    }

private:
    static constexpr std::size_t kSlots = 16384; // more than twice 6216 pairs
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

    static std::size_t hash(std::uint32_t s) { return (s * 2654435761u) >> (32 - 14); }

    std::vector<std::uint32_t> _keys = std::vector<std::uint32_t>(kSlots, kEmpty);
    std::vector<std::uint16_t> _pairs = std::vector<std::uint16_t>(kSlots, 0);
};

} // namespace

std::uint32_t parityEntry(unsigned k)
{
    return k < kBitTable.size() ? kBitTable[k] : 0;
}

std::uint32_t parity(const std::string& data, unsigned bits)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    std::uint32_t crc = 0;
    // The last three bytes are the parity field, whose entries are zero.
    // Written out: one load and one XOR a byte, no loop counter.
    const auto& t = kByteTable.entry;
    if (bits == 112)
        return t[0][bytes[0]] ^ t[1][bytes[1]] ^ t[2][bytes[2]] ^ t[3][bytes[3]] ^ t[4][bytes[4]] ^
               t[5][bytes[5]] ^ t[6][bytes[6]] ^ t[7][bytes[7]] ^ t[8][bytes[8]] ^ t[9][bytes[9]] ^
               t[10][bytes[10]];
    if (bits == 56)
        return t[7][bytes[0]] ^ t[8][bytes[1]] ^ t[9][bytes[2]] ^ t[10][bytes[3]];
    for (unsigned bit = 0; bit < bits; ++bit)
        if ((bytes[bit >> 3] >> (7 - (bit & 7))) & 1u)
            crc ^= entryFor(bit, bits);
    return crc;
}

int firstBitFor(std::uint32_t syndrome, unsigned bits)
{
    for (unsigned bit = 0; bit < bits; ++bit)
        if (syndromeFor(bit, bits) == syndrome)
            return static_cast<int>(bit);
    return -1;
}

bool firstPairFor(std::uint32_t syndrome, unsigned bits, unsigned& i, unsigned& j)
{
    if (bits == 112) {
        static const PairTable table(112);
        return table.find(syndrome, i, j);
    }
    if (bits == 56) {
        static const PairTable table(56);
        return table.find(syndrome, i, j);
    }
    for (unsigned a = 0; a < bits; ++a)
        for (unsigned b = a + 1; b < bits; ++b)
            if ((syndromeFor(a, bits) ^ syndromeFor(b, bits)) == syndrome) {
                i = a;
                j = b;
                return true;
            }
    return false;
}

} // namespace velmara::modes::detail
