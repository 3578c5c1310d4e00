// Small helpers shared by the writers of the common typed items and Comm-B registers.
#ifndef CATALEX_CORE_ITEMS_COMMON_H
#define CATALEX_CORE_ITEMS_COMMON_H

#include "internal.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace catalex::items {

// An item is usable by a fixed-size type only when it was sized and has that size.
inline bool item_has_length(const ast_dataitem_t& item, uint64_t length)
{
    return item.valid == 1 && item.data != nullptr && item.length == length;
}

// The result of an encoder that writes nothing.
inline ast_dataitem_t refused(uint8_t* buffer)
{
    return ast_dataitem_t{buffer, 0, 0, 0};
}

inline ast_dataitem_t written(uint8_t* buffer, uint64_t length)
{
    return ast_dataitem_t{buffer, length, 0, 1};
}

// The checks every encoder makes before its first write.
inline bool can_write(const uint8_t* buffer, size_t size, const void* value, size_t length)
{
    return buffer != nullptr && value != nullptr && size >= length;
}

// Empties the text; false when there is no room at all.
inline bool text_reset(char* text, size_t size)
{
    if (text == nullptr || size == 0) {
        return false;
    }
    text[0] = '\0';
    return true;
}

// A one-line summary: printf into the text, cut at its size.
__attribute__((format(printf, 3, 4))) inline void text_format(char* text, size_t size,
                                                              const char* format, ...)
{
    if (text == nullptr || size == 0) {
        return;
    }
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, size, format, args);
    va_end(args);
}

// A bounded cell text: what does not fit is cut.
template <size_t N>
struct Cell
{
    char s[N];
    __attribute__((format(printf, 2, 3))) explicit Cell(const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        std::vsnprintf(s, N, format, args);
        va_end(args);
    }
    operator const char*() const { return s; }
};

// A text supplied by the host (lookup answers): escaped for HTML, cut to N - 1 octets,
// empty when the host gave none.
template <size_t N>
struct HostText
{
    char s[N];
    explicit HostText(const char* source)
    {
        s[0] = '\0';
        if (source != nullptr) {
            ast_html_escape(s, N, source);
        }
    }
    operator const char*() const { return s; }
};

// Appends HTML fragments at the end of a caller's text, handing each builder the room left.
class Html
{
public:
    Html(char* text, size_t size) : text_(text), size_(size) { text_reset(text, size); }

    bool usable() const { return text_ != nullptr && size_ != 0; }

    void heading(const char* title)
    {
        if (usable()) {
            ast_html_heading(end(), room(), "%s", title);
        }
    }
    void paragraph(const char* content)
    {
        if (usable()) {
            ast_html_paragraph(end(), room(), "%s", content);
        }
    }
    void table_begin()
    {
        if (usable()) {
            ast_html_table_begin(end(), room());
        }
    }
    template <typename... Cells>
    void header(const Cells&... cells)
    {
        if (usable()) {
            ast_html_table_row(end(), room(), true, static_cast<const char*>(cells)...,
                               AST_HTML_TABLE_END_OF_ROW);
        }
    }
    template <typename... Cells>
    void row(const Cells&... cells)
    {
        if (usable()) {
            ast_html_table_row(end(), room(), false, static_cast<const char*>(cells)...,
                               AST_HTML_TABLE_END_OF_ROW);
        }
    }
    void table_end()
    {
        if (usable()) {
            ast_html_table_end(end(), room());
        }
    }
    void bin_table(const uint8_t* octets, size_t count)
    {
        if (usable()) {
            ast_html_bin_table(end(), room(), octets, count);
        }
    }
    // Where a writer of another family (a register's detail) continues the text.
    char* end() { return text_ + std::strlen(text_); }
    size_t room() { return size_ - std::strlen(text_); }

private:
    char* text_;
    size_t size_;
};

} // namespace catalex::items

#endif
