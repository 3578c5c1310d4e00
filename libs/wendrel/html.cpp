/*
 * Writes a tree of HTML elements to a stream, depth first. A parent calls the open tag, content
 * and close tag steps of each child in that order, with the same indentation for all three, and
 * the content step recurses. Escaping happens only here, so the tree holds plain text.
 */
#include "html_p.h"

#include <sstream>

namespace velmara::modes::detail {

std::string htmlEscaped(const std::string& text)
{
    if (text.find_first_of("&<>\"") == std::string::npos)
        return text;
    std::string out;
    out.reserve(text.size() + 16);
    // One pass over the source, so the & of an inserted reference is not escaped again: a<b gives
    // a&lt;b.
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

namespace {

// Puts a backslash between < and /, so that </style becomes <\/style and no longer closes the
// element.
std::string rawTextOf(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '<' && i + 1 < text.size() && text[i + 1] == '/')
            out += '\\';
    }
    return out;
}

} // namespace

// A null name becomes empty and so makes a text node.
HtmlElement::HtmlElement(const char* name, const char* text)
    : name(name ? name : ""), text(text ? text : "")
{
}

HtmlElement::HtmlElement(const char* name, const std::string& text)
    : name(name ? name : ""), text(text)
{
}

HtmlElement& HtmlElement::addAttribute(const char* attribute, const std::string& value)
{
    // Appends without looking for the same name, so a repeated attribute is written twice.
    attributes.emplace_back(attribute ? attribute : "", value);
    return *this;
}

HtmlElement& HtmlElement::addAttribute(const char* attribute, unsigned value)
{
    return addAttribute(attribute, std::to_string(value));
}

void HtmlElement::writeOpenTag(std::ostream& out, unsigned indent) const
{
    if (name.empty())
        return;
    out << std::string(indent, ' ') << '<' << name;
    for (const auto& [attribute, value] : attributes) {
        out << ' ' << attribute;
        // An empty value leaves just the bare attribute name.
        if (!value.empty())
            out << "=\"" << htmlEscaped(value) << '"';
    }
    // Text has to follow the tag directly, as a line break here would become part of it.
    if (!text.empty())
        out << '>';
    else if (!children.empty() || voidElement)
        out << ">\n";
    else
        out << '>';
}

void HtmlElement::writeContent(std::ostream& out, unsigned indent) const
{
    // A text node writes no tags, and its children are ignored.
    if (name.empty()) {
        out << std::string(indent, ' ') << htmlEscaped(text) << '\n';
        return;
    }
    out << (rawText ? rawTextOf(text) : htmlEscaped(text));
    for (const HtmlElement& child : children) {
        child.writeOpenTag(out, indent + 2);
        child.writeContent(out, indent + 2);
        child.writeCloseTag(out, indent + 2);
    }
}

void HtmlElement::writeCloseTag(std::ostream& out, unsigned indent) const
{
    if (name.empty())
        return;
    if (indent > 0 && !children.empty())
        out << std::string(indent, ' ');
    if (text.empty() && children.empty() && voidElement)
        return;
    out << "</" << name << ">\n";
}

HtmlDocument::HtmlDocument() : _root("html")
{
    // head() and body() find these by position, so they must stay first and in this order.
    _root.children.emplace_back("head");
    _root.children.emplace_back("body");
}

HtmlDocument::HtmlDocument(const char* title) : HtmlDocument()
{
    head().addChild(HtmlElement("title", title));
}

std::string HtmlDocument::toString() const
{
    std::ostringstream out;
    out << "<!DOCTYPE html>\n";
    _root.writeOpenTag(out, 0);
    _root.writeContent(out, 0);
    _root.writeCloseTag(out, 0);
    return out.str();
}

} // namespace velmara::modes::detail
