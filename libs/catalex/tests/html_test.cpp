#include "core/internal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kEnd = AST_HTML_TABLE_END_OF_ROW;

// Every test starts and ends with the class-only flavour.
class Html : public ::testing::Test
{
protected:
    void SetUp() override { ast_html_set_flavor(0); }
    void TearDown() override { ast_html_set_flavor(0); }
    char buf[4096];
};

TEST_F(Html, FlavourSelectsTableOpening)
{
    struct Case
    {
        int flavor;
        const char* detail;
        const char* hex;
        const char* bin;
    };
    const uint8_t octet = 0x5A;
    for (const Case& c : {Case{0, "<table class=\"detail_table\">", "<table class=\"hex_table\">",
                               "<table class=\"bin_table\">"},
                          Case{1, "<table class=\"detail_table\" border=\"1\" cellspacing=\"0\">",
                               "<table class=\"hex_table\" border=\"1\" cellspacing=\"0\">",
                               "<table class=\"bin_table\" border=\"1\" cellspacing=\"0\">"},
                          Case{2, "<table class=\"detail_table\">", "<table class=\"hex_table\">",
                               "<table class=\"bin_table\">"},
                          Case{-1, "<table class=\"detail_table\">", "<table class=\"hex_table\">",
                               "<table class=\"bin_table\">"}}) {
        ast_html_set_flavor(c.flavor);
        ast_html_table_begin(buf, sizeof buf);
        EXPECT_STREQ(buf, c.detail) << c.flavor;
        ast_html_hex_table(buf, sizeof buf, &octet, 1);
        EXPECT_EQ(std::string(buf).rfind(c.hex, 0), 0u) << buf;
        ast_html_bin_table(buf, sizeof buf, &octet, 1);
        EXPECT_EQ(std::string(buf).rfind(c.bin, 0), 0u) << buf;
    }
    ast_html_table_end(buf, sizeof buf);
    EXPECT_STREQ(buf, "</table><br/>");
}

TEST_F(Html, RowsAlternateAfterHeader)
{
    std::string tags;
    ast_html_table_begin(buf, sizeof buf);
    ast_html_table_row(buf, sizeof buf, true, "Bit", "Item", "Value", kEnd);
    EXPECT_STREQ(buf, "<tr><th>Bit</th><th>Item</th><th>Value</th></tr>");
    ast_html_table_row(buf, sizeof buf, false, "Bit[0]", "A", "1", kEnd);
    EXPECT_STREQ(buf, "<tr><td>Bit[0]</td><td>A</td><td>1</td></tr>");
    ast_html_table_row(buf, sizeof buf, false, "Bit[1]", "B", "0", kEnd);
    EXPECT_STREQ(buf, "<tr class=\"even_row\"><td>Bit[1]</td><td>B</td><td>0</td></tr>");
    ast_html_table_row(buf, sizeof buf, false, "x", kEnd);
    EXPECT_STREQ(buf, "<tr><td>x</td></tr>");
    ast_html_table_row(buf, sizeof buf, false, "y", kEnd);
    EXPECT_STREQ(buf, "<tr class=\"even_row\"><td>y</td></tr>");
    // A header row restarts the alternation, and so does a new table.
    ast_html_table_row(buf, sizeof buf, true, "h", kEnd);
    ast_html_table_row(buf, sizeof buf, false, "z", kEnd);
    EXPECT_STREQ(buf, "<tr><td>z</td></tr>");
    ast_html_table_begin(buf, sizeof buf);
    ast_html_table_row(buf, sizeof buf, false, "w", kEnd);
    EXPECT_STREQ(buf, "<tr><td>w</td></tr>");
}

TEST_F(Html, RowCellsAndSentinel)
{
    ast_html_table_begin(buf, sizeof buf);
    // The sentinel is recognised by its text, wherever it is stored.
    char sentinel_copy[64];
    std::strcpy(sentinel_copy, AST_HTML_TABLE_END_OF_ROW);
    ast_html_table_row(buf, sizeof buf, false, sentinel_copy);
    EXPECT_STREQ(buf, "<tr></tr>");
    ast_html_table_row(buf, sizeof buf, true, kEnd);
    EXPECT_STREQ(buf, "<tr></tr>");
    // Cells go in unchanged, so writers can place links; a null cell prints empty.
    ast_html_table_row(buf, sizeof buf, true, "<a href=\"u\">m</a>", nullptr, "%d", sentinel_copy);
    EXPECT_STREQ(buf, "<tr><th><a href=\"u\">m</a></th><th></th><th>%d</th></tr>");
    // The row writes at its position: what was there before is replaced.
    std::strcpy(buf, "old text");
    ast_html_table_row(buf, sizeof buf, true, "n", kEnd);
    EXPECT_STREQ(buf, "<tr><th>n</th></tr>");
}

TEST_F(Html, HostTextsAreEscapedIntoCells)
{
    char cell[64];
    ast_html_table_row(buf, sizeof buf, true, ast_html_escaped(cell, sizeof cell, "<b>R&D</b>"),
                       kEnd);
    EXPECT_STREQ(buf, "<tr><th>&lt;b&gt;R&amp;D&lt;/b&gt;</th></tr>");
    EXPECT_STREQ(ast_html_escaped(cell, sizeof cell, nullptr), "");
    EXPECT_STREQ(ast_html_escaped(nullptr, 8, "x"), "");
    EXPECT_STREQ(ast_html_escaped(cell, 0, "x"), "");
}

TEST_F(Html, Escape)
{
    struct Case
    {
        const char* source;
        size_t size;
        const char* expected;
    };
    for (const Case& c : {Case{"a<b", 5, "a"}, Case{"a<b", 6, "a&lt;"}, Case{"a<b", 7, "a&lt;b"},
                          Case{"x & y > z", 64, "x &amp; y &gt; z"}, Case{"&", 5, ""},
                          Case{"&", 6, "&amp;"}, Case{"plain \"text\"", 64, "plain \"text\""},
                          Case{"abc", 1, ""}, Case{"", 8, ""}, Case{nullptr, 8, ""}}) {
        char out[80];
        std::memset(out, '#', sizeof out);
        ast_html_escape(out, c.size, c.source);
        EXPECT_STREQ(out, c.expected) << (c.source ? c.source : "(null)") << " size " << c.size;
        EXPECT_EQ(out[c.size], '#');
    }
    char untouched[4] = {'#', '#', '#', '#'};
    ast_html_escape(untouched, 0, "a");
    EXPECT_EQ(untouched[0], '#');
}

TEST_F(Html, HeadingParagraphSpacer)
{
    ast_html_heading(buf, sizeof buf, "Track %d of %s", 5, "I062");
    EXPECT_STREQ(buf, "<h4>Track 5 of I062</h4>");
    ast_html_paragraph(buf, sizeof buf, "%s", "note");
    EXPECT_STREQ(buf, "<p>note</p>");
    ast_html_spacer(buf, sizeof buf);
    EXPECT_STREQ(buf, "<p></p>");
}

TEST_F(Html, HexTable)
{
    uint8_t octets[17];
    for (int i = 0; i < 17; ++i)
        octets[i] = static_cast<uint8_t>(0xF0 + i);
    ast_html_hex_table(buf, sizeof buf, octets, sizeof octets);
    std::string expected =
        "<table class=\"hex_table\"><tr><th colspan=8 align=\"left\">Octet 1</th>"
        "<th colspan=8 align=\"right\">Octet 16</th></tr><tr>";
    for (int i = 0; i < 16; ++i) {
        char cell[16];
        std::snprintf(cell, sizeof cell, "<td>%.2X</td>", octets[i]);
        expected += cell;
    }
    expected += "</tr><tr><td>00</td>";
    for (int i = 0; i < 15; ++i)
        expected += "<td>--</td>";
    expected += "</tr></table>";
    EXPECT_EQ(std::string(buf), expected);

    std::strcpy(buf, "old");
    ast_html_hex_table(buf, sizeof buf, octets, 0);
    EXPECT_STREQ(buf, "");
}

TEST_F(Html, BinTable)
{
    const uint8_t octets[5] = {0x80, 0x01, 0xFF, 0x00, 0xA5};
    ast_html_bin_table(buf, sizeof buf, octets, sizeof octets);
    const std::string s(buf);
    ASSERT_EQ(s.rfind("<table class=\"bin_table\"><tr class=\"caption_row\">", 0), 0u);
    EXPECT_NE(s.find("<th colspan=8>Octet 1 - 80</th><th colspan=8>Octet 2 - 01</th>"
                     "<th colspan=8>Octet 3 - FF</th><th colspan=8>Octet 4 - 00</th></tr>"),
              std::string::npos);
    EXPECT_NE(s.find("<th colspan=8>Octet 5 - A5</th><th colspan=8>Octet 6 - --</th>"
                     "<th colspan=8>Octet 7 - --</th><th colspan=8>Octet 8 - --</th></tr>"),
              std::string::npos);
    // Two groups; the second data row holds the bits of 0xA5 and 24 padding cells.
    const std::regex data_row("<tr class=\"data_row\">((?:<td>[01-]</td>){32})</tr>");
    std::vector<std::string> rows;
    for (std::sregex_iterator it(s.begin(), s.end(), data_row), end; it != end; ++it)
        rows.push_back((*it)[1]);
    ASSERT_EQ(rows.size(), 2u);
    std::string first_bits;
    std::string second_bits;
    for (size_t i = 4; i < rows[0].size(); i += 10)
        first_bits += rows[0][i];
    for (size_t i = 4; i < rows[1].size(); i += 10)
        second_bits += rows[1][i];
    EXPECT_EQ(first_bits, "10000000000000011111111100000000");
    EXPECT_EQ(second_bits, "10100101" + std::string(24, '-'));
    EXPECT_EQ(s.substr(s.size() - 13), "</tr></table>");

    std::strcpy(buf, "old");
    ast_html_bin_table(buf, sizeof buf, octets, 0);
    EXPECT_STREQ(buf, "");
}

TEST_F(Html, MapLink)
{
    ast_html_map_link(buf, sizeof buf, 1, 51.5, -0.25);
    EXPECT_STREQ(
        buf, "<a href=\"https://www.google.com/maps/place/51.500000,-0.250000\">Google Maps</a>");
    std::strcpy(buf, "old");
    ast_html_map_link(buf, sizeof buf, 9, 51.5, -0.25);
    EXPECT_STREQ(buf, "");
}

// Every writer, at every buffer size from 0 to past its full text: nothing is written
// at or after the given size, the text is terminated inside it, and it is a prefix of
// the full text. Size 0 writes nothing at all.
TEST_F(Html, WritersStayInsideEverySize)
{
    using WriterFn = std::function<void(char*, size_t)>;
    const uint8_t octets[21] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
    struct Named
    {
        const char* name;
        WriterFn fn;
    };
    char scratch[128];
    const std::vector<Named> writers = {
        {"dms", [](char* b, size_t n) { ast_latlon_to_dms_str(b, n, 51.5, -0.25); }},
        {"dms_2dec",
         [](char* b, size_t n) { ast_latlon_to_dms_str_2dec(b, n, -33.8688, 151.2093); }},
        {"dms_6dec",
         [](char* b, size_t n) { ast_latlon_to_dms_str_6dec(b, n, 51.99999, 179.999999); }},
        {"escape", [](char* b, size_t n) { ast_html_escape(b, n, "R&D <tower> a>b & c"); }},
        {"category", [](char* b, size_t n) { ast_category_to_str(b, n, 62); }},
        {"heading", [](char* b, size_t n) { ast_html_heading(b, n, "Sensor %d", 17); }},
        {"table_begin", [](char* b, size_t n) { ast_html_table_begin(b, n); }},
        {"table_end", [](char* b, size_t n) { ast_html_table_end(b, n); }},
        {"row",
         [&scratch](char* b, size_t n) {
             ast_html_table_begin(scratch, sizeof scratch);
             ast_html_table_row(b, n, false, "Octet[1-2]", "SAC/SIC", "25/17", kEnd);
         }},
        {"header_row",
         [](char* b, size_t n) { ast_html_table_row(b, n, true, "Bit", "Item", "Value", kEnd); }},
        {"hex_table",
         [&octets](char* b, size_t n) { ast_html_hex_table(b, n, octets, sizeof octets); }},
        {"bin_table", [&octets](char* b, size_t n) { ast_html_bin_table(b, n, octets, 5); }},
        {"map_url", [](char* b, size_t n) { ast_map_get_link_url(b, n, 4, 39.9, 116.4); }},
        {"map_link", [](char* b, size_t n) { ast_html_map_link(b, n, 2, -12.5, 130.25); }},
        {"bin_str", [](char* b, size_t n) { ast_byte_to_bin_str(b, n, 0x3C); }},
        {"str_copy", [](char* b, size_t n) { ast_str_copy(b, "copied text", n); }},
    };
    constexpr char kCanary = static_cast<char>(0xA5);
    constexpr size_t kTail = 16;
    for (const Named& w : writers) {
        std::vector<char> full_buf(8192, '\0');
        w.fn(full_buf.data(), full_buf.size());
        const std::string full(full_buf.data());
        ASSERT_FALSE(full.empty()) << w.name;
        for (size_t size = 0; size <= full.size() + 8; ++size) {
            std::vector<char> b(size + kTail, kCanary);
            w.fn(b.data(), size);
            for (size_t i = size; i < b.size(); ++i)
                ASSERT_EQ(b[i], kCanary)
                    << w.name << ": octet " << i << " written with size " << size;
            if (size == 0)
                continue;
            const void* end = std::memchr(b.data(), '\0', size);
            if (end == nullptr) {
                // Only the bit text may refuse a small buffer, and then writes nothing.
                ASSERT_STREQ(w.name, "bin_str");
                ASSERT_EQ(b[0], kCanary);
                continue;
            }
            const std::string got(b.data());
            EXPECT_EQ(full.compare(0, got.size(), got), 0)
                << w.name << " size " << size << ": " << got;
            if (size > full.size()) {
                EXPECT_EQ(got, full) << w.name << " size " << size;
            }
        }
    }
}

// The host may switch the flavour while another thread writes tables; the atomics make
// that well defined (this is what a thread sanitizer run checks).
TEST_F(Html, FlavourChangesWhileAnotherThreadWrites)
{
    std::thread writer([] {
        char local[256];
        for (int i = 0; i < 5000; ++i) {
            ast_html_table_begin(local, sizeof local);
            ast_html_table_row(local, sizeof local, false, "a", kEnd);
        }
    });
    for (int i = 0; i < 5000; ++i)
        ast_html_set_flavor(i & 1);
    writer.join();
    ast_html_set_flavor(0);
    ast_html_table_begin(buf, sizeof buf);
    EXPECT_STREQ(buf, "<table class=\"detail_table\">");
}

} // namespace
