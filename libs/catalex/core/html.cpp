// HTML builders for the detail fragments of items, subfields, records and registers.
// The library only produces text: tables carry CSS class names, the host styles them.
//
// Every builder writes at the position it is given and never past size octets,
// terminator included; output that does not fit is cut, so a fragment built into a
// small buffer is simply shorter.
#include "internal.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

// Set by the host and read by whichever thread writes HTML; atomic words so a change
// is never a data race. The row toggle only decides the class of the next data row.
std::atomic<int> g_flavor{0};
std::atomic<uint8_t> g_even_row{0};

constexpr std::memory_order kRelaxed = std::memory_order_relaxed;

bool bordered()
{
    return g_flavor.load(kRelaxed) == 1;
}

// Appends formatted text at the end of a buffer, cutting at its size.
class Writer
{
public:
    Writer(char* text, size_t size) : text_(text), size_(text != nullptr ? size : 0)
    {
        if (size_ > 0)
            text_[0] = '\0';
    }

    bool full() const { return size_ == 0 || length_ + 1 >= size_; }

    void vappend(const char* format, va_list args)
    {
        if (full())
            return;
        const size_t room = size_ - length_;
        const int n = std::vsnprintf(text_ + length_, room, format, args);
        if (n < 0)
            text_[length_] = '\0';
        else
            length_ += static_cast<size_t>(n) < room ? static_cast<size_t>(n) : room - 1;
    }

    void append(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, format);
        vappend(format, args);
        va_end(args);
    }

    void put(const char* s) { append("%s", s); }

private:
    char* text_;
    size_t size_;
    size_t length_ = 0;
};

void tagged(char* text, size_t size, const char* open, const char* close, const char* format,
            va_list args)
{
    Writer w(text, size);
    w.put(open);
    if (format != nullptr)
        w.vappend(format, args);
    w.put(close);
}

constexpr size_t kHexOctetsPerRow = 16;
constexpr size_t kBinOctetsPerGroup = 4;
constexpr size_t kMapUrlSize = 512;

} // namespace

extern "C" {

void ast_html_set_flavor(int flavor)
{
    g_flavor.store(flavor, kRelaxed);
}

void ast_html_heading(char* text, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    tagged(text, size, "<h4>", "</h4>", format, args);
    va_end(args);
}

void ast_html_paragraph(char* text, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    tagged(text, size, "<p>", "</p>", format, args);
    va_end(args);
}

void ast_html_spacer(char* text, size_t size)
{
    ast_html_paragraph(text, size, "%s", "");
}

void ast_html_table_begin(char* text, size_t size)
{
    Writer w(text, size);
    w.put(bordered() ? "<table class=\"detail_table\" border=\"1\" cellspacing=\"0\">"
                     : "<table class=\"detail_table\">");
    g_even_row.store(0, kRelaxed);
}

// Data rows after a header alternate plain and even_row; a header row restarts the
// alternation. Cells go in unchanged so writers can place markup such as links.
void ast_html_table_row(char* text, size_t size, bool header, const char* first_cell, ...)
{
    Writer w(text, size);
    if (header) {
        g_even_row.store(0, kRelaxed);
        w.put("<tr>");
    } else {
        w.put(g_even_row.load(kRelaxed) ? "<tr class=\"even_row\">" : "<tr>");
    }
    va_list args;
    va_start(args, first_cell);
    for (const char* cell = first_cell;; cell = va_arg(args, const char*)) {
        if (cell != nullptr && std::strcmp(cell, AST_HTML_TABLE_END_OF_ROW) == 0)
            break;
        w.append(header ? "<th>%s</th>" : "<td>%s</td>", ast_str_or_empty(cell));
    }
    va_end(args);
    w.put("</tr>");
    if (!header)
        g_even_row.fetch_xor(1, kRelaxed);
}

void ast_html_table_end(char* text, size_t size)
{
    Writer w(text, size);
    w.put("</table><br/>");
}

void ast_html_escape(char* destination, size_t size, const char* source)
{
    if (destination == nullptr || size == 0)
        return;
    size_t length = 0;
    for (const char* p = source != nullptr ? source : ""; *p != '\0'; ++p) {
        const char* entity = *p == '&'   ? "&amp;"
                             : *p == '<' ? "&lt;"
                             : *p == '>' ? "&gt;"
                                         : nullptr;
        const size_t need = entity != nullptr ? std::strlen(entity) : 1;
        if (length + need + 1 > size)
            break;
        if (entity != nullptr)
            std::memcpy(destination + length, entity, need);
        else
            destination[length] = *p;
        length += need;
    }
    destination[length] = '\0';
}

const char* ast_html_escaped(char* buffer, size_t size, const char* source)
{
    if (buffer == nullptr || size == 0)
        return "";
    ast_html_escape(buffer, size, source);
    return buffer;
}

void ast_html_map_link(char* text, size_t size, unsigned service, double latitude, double longitude)
{
    Writer w(text, size);
    char url[kMapUrlSize];
    if (ast_map_get_link_url(url, sizeof url, service, latitude, longitude))
        w.append("<a href=\"%s\">%s</a>", url, ast_map_get_service_name(service));
}

// Raw octets sixteen to a row, the last row padded with "--".
void ast_html_hex_table(char* text, size_t size, const uint8_t* octets, size_t count)
{
    Writer w(text, size);
    if (octets == nullptr || count == 0)
        return;
    w.put(bordered() ? "<table class=\"hex_table\" border=\"1\" cellspacing=\"0\">"
                     : "<table class=\"hex_table\">");
    w.put("<tr><th colspan=8 align=\"left\">Octet 1</th><th colspan=8 align=\"right\">Octet "
          "16</th></tr>");
    for (size_t row = 0; row < count && !w.full(); row += kHexOctetsPerRow) {
        w.put("<tr>");
        for (size_t i = row; i < row + kHexOctetsPerRow; ++i) {
            if (i < count)
                w.append("<td>%.2X</td>", octets[i]);
            else
                w.put("<td>--</td>");
        }
        w.put("</tr>");
    }
    w.put("</table>");
}

// Raw octets four to a group: a caption row naming each octet and its value, then a
// row of its 32 bits, most significant first.
void ast_html_bin_table(char* text, size_t size, const uint8_t* octets, size_t count)
{
    Writer w(text, size);
    if (octets == nullptr || count == 0)
        return;
    w.put(bordered() ? "<table class=\"bin_table\" border=\"1\" cellspacing=\"0\">"
                     : "<table class=\"bin_table\">");
    for (size_t group = 0; group < count && !w.full(); group += kBinOctetsPerGroup) {
        w.put("<tr class=\"caption_row\">");
        for (size_t i = group; i < group + kBinOctetsPerGroup; ++i) {
            if (i < count)
                w.append("<th colspan=8>Octet %zu - %.2X</th>", i + 1, octets[i]);
            else
                w.append("<th colspan=8>Octet %zu - --</th>", i + 1);
        }
        w.put("</tr><tr class=\"data_row\">");
        for (size_t i = group; i < group + kBinOctetsPerGroup; ++i)
            for (int bit = 7; bit >= 0; --bit) {
                if (i < count)
                    w.append("<td>%d</td>", (octets[i] >> bit) & 1);
                else
                    w.put("<td>-</td>");
            }
        w.put("</tr>");
    }
    w.put("</table>");
}

} // extern "C"
