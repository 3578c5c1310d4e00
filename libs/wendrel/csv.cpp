/*
 * Turns CSV text into a table of string cells and back. Reading loads the whole file into memory,
 * splits it in one pass into rows and cells, and sets the first row apart as column names, which
 * later lookups search. Writing goes the other way: cells are quoted where needed and the finished
 * file is swapped in by a rename. Failures to open, write or look up are reported by exceptions.
 */
#include "csv_p.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace velmara::modes::detail {

namespace {

std::vector<std::vector<std::string>> parseRows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    std::size_t i = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        i = 3;
    std::vector<std::string> row;
    std::string cell;
    bool quoted = false;
    bool rowStarted = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Two quotes inside a quoted cell stand for one, and the extra step skips the second:
            // "a""b" gives a"b. This test must come before the one for a closing quote.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
            continue;
        }
        // Stays false after a line end, so text that ends in one adds no empty last row.
        rowStarted = true;
        if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.push_back(std::move(cell));
            cell.clear();
        } else if (c == '\n') {
            // Removes the CR of a CRLF line end, gathered into the cell as an ordinary character.
            if (!cell.empty() && cell.back() == '\r')
                cell.pop_back();
            row.push_back(std::move(cell));
            cell.clear();
            rows.push_back(std::move(row));
            row.clear();
            rowStarted = false;
        } else {
            cell += c;
        }
    }
    // Keeps a last row that has no line end. A quote still open leaves the rest of the text in its
    // last cell.
    if (rowStarted || quoted) {
        row.push_back(std::move(cell));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string quoted(const std::string& cell)
{
    // Commas, quotes and line ends would be taken as structure by parseRows() if written bare.
    if (cell.find_first_of(", \"\r\n") == std::string::npos)
        return cell;
    std::string out = "\"";
    for (char c : cell) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

} // namespace

CsvTable CsvTable::parse(const std::string& text)
{
    auto rows = parseRows(text);
    CsvTable table;
    if (rows.empty())
        return table;
    table._columns = std::move(rows.front());
    table._rows.assign(std::make_move_iterator(rows.begin() + 1),
                       std::make_move_iterator(rows.end()));
    return table;
}

CsvTable CsvTable::read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::ios_base::failure("cannot open " + path);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        throw std::ios_base::failure("cannot read " + path);
    return parse(text);
}

const std::string& CsvTable::cell(std::size_t row, const std::string& column) const
{
    std::size_t index = 0;
    while (index < _columns.size() && _columns[index] != column)
        ++index;
    if (index == _columns.size())
        throw std::out_of_range("column not found: " + column);
    // The row is tested before it is indexed. The message counts rows from 1, so row 0 is reported
    // as row 1.
    if (row >= _rows.size() || index >= _rows[row].size())
        throw std::out_of_range("row " + std::to_string(row + 1) + " has no cell in column " +
                                column);
    return _rows[row][index];
}

std::string CsvTable::text() const
{
    std::string out;
    auto line = [&out](const std::vector<std::string>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i)
                out += ',';
            out += quoted(cells[i]);
        }
        out += '\n';
    };
    line(_columns);
    for (const auto& row : _rows)
        line(row);
    return out;
}

void CsvTable::write(const std::string& path) const
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            throw std::ios_base::failure("cannot create " + temporary);
        const std::string content = text();
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        // Pushes buffered bytes out now, so that a failure shows in the test below, before the old
        // file is replaced.
        out.flush();
        if (!out) {
            out.close();
            std::remove(temporary.c_str());
            throw std::ios_base::failure("cannot write " + temporary);
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw std::ios_base::failure("cannot replace " + path);
    }
}

} // namespace velmara::modes::detail
