#pragma once

// A small in-memory HTML page: a tree of elements under a fixed html / head /
// body skeleton, written out with two blanks of indentation per level. Text
// and attribute values are escaped when written, so any text is safe anywhere.

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace velmara::modes::detail {

class HtmlElement
{
public:
    // An element with an empty name is a text node: its text on a line of its own.
    HtmlElement(const char* name, const char* text = nullptr);
    HtmlElement(const char* name, const std::string& text);

    HtmlElement& addAttribute(const char* name, const std::string& value);
    HtmlElement& addAttribute(const char* name, unsigned value);
    void addChild(const HtmlElement& child) { children.push_back(child); }
    void addChild(HtmlElement&& child) { children.push_back(std::move(child)); }
    // A void element (such as br) has no closing tag while it is empty.
    void setVoidElement(bool isVoid) { voidElement = isVoid; }
    // The text of a raw-text element (style) is not markup: it is written as
    // it is, with only "</" broken up so that it cannot end the element.
    void setRawText(bool raw) { rawText = raw; }

    void writeOpenTag(std::ostream& out, unsigned indent) const;
    void writeContent(std::ostream& out, unsigned indent) const;
    void writeCloseTag(std::ostream& out, unsigned indent) const;

    std::string name;
    std::string text;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<HtmlElement> children;
    bool voidElement = false;
    bool rawText = false;
};

class HtmlDocument
{
public:
    HtmlDocument();
    explicit HtmlDocument(const char* title);
    HtmlDocument(const HtmlDocument&) = delete;
    HtmlDocument& operator=(const HtmlDocument&) = delete;

    HtmlElement& root() { return _root; }
    HtmlElement& head() { return _root.children[0]; }
    HtmlElement& body() { return _root.children[1]; }
    // "<!DOCTYPE html>" and the whole tree.
    std::string toString() const;

private:
    HtmlElement _root;
};

// Text with &, <, > and " replaced by their character references.
std::string htmlEscaped(const std::string& text);

} // namespace velmara::modes::detail
