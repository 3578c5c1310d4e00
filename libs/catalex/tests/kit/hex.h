// Test kit: octets from readable hex text, and whole data blocks from record hex.
#ifndef CATALEX_TEST_KIT_HEX_H
#define CATALEX_TEST_KIT_HEX_H

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

using Octets = std::vector<uint8_t>;

// "30 00 03", "300003" and "30-00-03" all give the same three octets; anything but
// hex digits and separators (blank, '-', ':', newline) fails the test.
inline Octets hex(std::string_view text)
{
    Octets out;
    int high = -1;
    for (char c : text) {
        int v = -1;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else if (c == ' ' || c == '-' || c == ':' || c == '\n' || c == '\t')
            continue;
        if (v < 0) {
            ADD_FAILURE() << "not a hex digit in \"" << text << "\"";
            return {};
        }
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<uint8_t>(high << 4 | v));
            high = -1;
        }
    }
    if (high >= 0)
        ADD_FAILURE() << "odd number of hex digits in \"" << text << "\"";
    return out;
}

inline std::string to_hex(const uint8_t* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        if (i)
            out += ' ';
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

inline std::string to_hex(const Octets& octets)
{
    return to_hex(octets.data(), octets.size());
}

// A block of the category holding the records back to back, with LEN filled in.
inline Octets block(int category, std::initializer_list<std::string_view> records)
{
    Octets out{static_cast<uint8_t>(category), 0, 0};
    for (auto r : records) {
        const Octets octets = hex(r);
        out.insert(out.end(), octets.begin(), octets.end());
    }
    out[1] = static_cast<uint8_t>(out.size() >> 8);
    out[2] = static_cast<uint8_t>(out.size());
    return out;
}

// A block whose records are all the same record, repeated.
inline Octets repeated_block(int category, std::string_view record, size_t count)
{
    const Octets one = hex(record);
    Octets out{static_cast<uint8_t>(category), 0, 0};
    for (size_t i = 0; i < count; ++i)
        out.insert(out.end(), one.begin(), one.end());
    out[1] = static_cast<uint8_t>(out.size() >> 8);
    out[2] = static_cast<uint8_t>(out.size());
    return out;
}

// Path of a file of the shared recordings, or empty when the folder is absent.
inline std::string data_file(const std::string& relative)
{
#ifdef ORVEX_DATA_DIR
    const std::string path = (std::filesystem::path(ORVEX_DATA_DIR "/") / relative).string();
    std::ifstream probe(path, std::ios::binary);
    if (probe)
        return path;
#endif
    (void)relative;
    return {};
}

inline Octets read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Octets(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Splits a file of raw blocks one after another by their LEN fields; stops at the
// first header that does not fit.
inline std::vector<Octets> split_blocks(const Octets& file)
{
    std::vector<Octets> blocks;
    size_t p = 0;
    while (p + 3 <= file.size()) {
        const size_t len = static_cast<size_t>(file[p + 1]) << 8 | file[p + 2];
        if (len < 3 || p + len > file.size())
            break;
        blocks.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(p),
                            file.begin() + static_cast<std::ptrdiff_t>(p + len));
        p += len;
    }
    return blocks;
}

// The UDP payloads of an Ethernet/IPv4 pcap capture, split into blocks.
inline std::vector<Octets> blocks_of_pcap(const Octets& file)
{
    std::vector<Octets> blocks;
    size_t p = 24; // global header
    while (p + 16 <= file.size()) {
        const size_t captured = file[p + 8] | file[p + 9] << 8 | file[p + 10] << 16 |
                                static_cast<size_t>(file[p + 11]) << 24;
        const size_t frame = p + 16;
        p = frame + captured;
        if (p > file.size() || captured < 14 + 20 + 8)
            break;
        size_t ip = frame + 14;
        if (file[frame + 12] == 0x81 && file[frame + 13] == 0x00)
            ip += 4; // VLAN tag
        const size_t ip_header = (file[ip] & 0x0F) * 4u;
        if (file[ip] >> 4 != 4 || file[ip + 9] != 17 || ip + ip_header + 8 > p)
            continue;
        const Octets payload(file.begin() + static_cast<std::ptrdiff_t>(ip + ip_header + 8),
                             file.begin() + static_cast<std::ptrdiff_t>(p));
        for (auto& b : split_blocks(payload))
            blocks.push_back(std::move(b));
    }
    return blocks;
}

} // namespace kit

#endif
