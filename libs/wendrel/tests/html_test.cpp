// The HTML page builder and the target report page.

#include "adsbtargetreport.h"
#include "html_p.h"
#include "test_support.h"

#include <sstream>

using namespace wendrel_test;
using velmara::modes::detail::HtmlDocument;
using velmara::modes::detail::HtmlElement;

namespace {

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

std::string written(const HtmlElement& e, unsigned indent)
{
    std::ostringstream out;
    e.writeOpenTag(out, indent);
    e.writeContent(out, indent);
    e.writeCloseTag(out, indent);
    return out.str();
}

} // namespace

TEST(Html, DocumentLayout)
{
    HtmlDocument page("ADS-B Target Report");
    page.root().addAttribute("lang", "en");
    HtmlElement br("br");
    br.setVoidElement(true);
    page.body().addChild(br);
    page.body().addChild(HtmlElement("h2", "Static"));
    EXPECT_EQ(page.toString(), "<!DOCTYPE html>\n"
                               "<html lang=\"en\">\n"
                               "  <head>\n"
                               "    <title>ADS-B Target Report</title>\n"
                               "  </head>\n"
                               "  <body>\n"
                               "    <br>\n"
                               "    <h2>Static</h2>\n"
                               "  </body>\n"
                               "</html>\n");
    EXPECT_EQ(HtmlDocument(nullptr).toString().find("<title></title>") != std::string::npos, true);
}

TEST(Html, ElementForms)
{
    struct Case
    {
        const char* name;
        HtmlElement element;
        unsigned indent;
        std::string text;
    };
    HtmlElement bare("td");
    bare.addAttribute("nowrap", "").addAttribute("span", 0u).addAttribute("span", 2u);
    HtmlElement voidWithText("br", "x");
    voidWithText.setVoidElement(true);
    HtmlElement both("p", "text");
    both.addChild(HtmlElement("b", "bold"));
    const std::vector<Case> cases{
        {"text node", HtmlElement("", "hello"), 6, "      hello\n"},
        {"empty element", HtmlElement("td"), 4, "    <td></td>\n"},
        {"bare and repeated attributes", bare, 0, "<td nowrap span=\"0\" span=\"2\"></td>\n"},
        {"void with text", voidWithText, 2, "  <br>x</br>\n"},
        {"text and children", both, 2, "  <p>text    <b>bold</b>\n  </p>\n"},
        {"markup in text", HtmlElement("td", "<b>&\"x\"</b>"), 0,
         "<td>&lt;b&gt;&amp;&quot;x&quot;&lt;/b&gt;</td>\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(written(c.element, c.indent), c.text) << c.name;
    HtmlElement attribute("a");
    attribute.addAttribute("title", "\"><script>");
    EXPECT_EQ(written(attribute, 0), "<a title=\"&quot;&gt;&lt;script&gt;\"></a>\n");
}

TEST(Html, ReportPage)
{
    ADSBTargetReport empty;
    const auto page = lines(empty.toHtml(""));
    ASSERT_GT(page.size(), 40u);
    EXPECT_EQ(page[4], "    <style type=\"text/css\"></style>");
    EXPECT_EQ(page.back(), "</html>");
    const std::string text = empty.toHtml("");
    EXPECT_NE(text.find("<td>Track Number</td>\n        <td>FALSE</td>\n        <td>0</td>"),
              std::string::npos);
    EXPECT_NE(text.find("<td>MOPS V0</td>"), std::string::npos);
    EXPECT_NE(text.find("<td>MOPS Certainty </td>\n        <td>TRUE</td>\n        "
                        "<td>ASSUMED</td>\n        <td></td>\n        <td></td>"),
              std::string::npos);

    ADSBTargetReport r;
    r.setTrackId(17);
    r.setIcaoAddress(0x04840D);
    r.setIcaoAddressValid(true);
    r.setLastUpdate(1522782148123ULL);
    r.setCallsign("<b>KLM");
    r.setGroundStatus(false);
    r.setNIC(5);
    r.setNICLastUpdate(1000);
    const auto report = lines(r.toHtml("td > b { color: red } </style><script>"));
    const std::vector<std::string> start{
        "<!DOCTYPE html>",
        "<html lang=\"en\">",
        "  <head>",
        "    <title>ADS-B Target Report</title>",
        "    <style type=\"text/css\">td > b { color: red } <\\/style><script></style>",
        "  </head>",
        "  <body>",
        "    <h1>ADS-B Target Report</h1>",
        "    <br>",
        "    <h2>Identification</h2>",
        "    <br>",
        "    <table border=\"1\" cellspacing=\"0\" class=\"general_table\">",
        "      <tr>",
        "        <th>Item</th>",
        "        <th>Valid</th>",
        "        <th>Value</th>",
        "        <th>Last Update</th>",
        "      </tr>",
        "      <tr>",
        "        <td>Track Number</td>",
        "        <td>TRUE</td>",
        "        <td>17</td>",
        "        <td>2018-04-03T19:02:28.123Z</td>",
        "      </tr>",
        "      <tr>",
        "        <td>ICAO Address</td>",
        "        <td>TRUE</td>",
        "        <td> 4840D</td>",
    };
    ASSERT_GE(report.size(), start.size());
    for (std::size_t i = 0; i < start.size(); ++i)
        EXPECT_EQ(report[i], start[i]) << "line " << i + 1;
    const std::string page2 = r.toHtml("");
    EXPECT_NE(page2.find("<td>&lt;b&gt;KLM</td>"), std::string::npos);
    EXPECT_NE(page2.find("<td>AIR</td>"), std::string::npos);
    // An invalid NIC still shows its update time in the quality table.
    EXPECT_NE(page2.find("<td>NIC</td>\n        <td>FALSE</td>\n        <td></td>\n        "
                         "<td></td>\n        <td>1970-01-01T00:00:01.000Z</td>"),
              std::string::npos);
}
