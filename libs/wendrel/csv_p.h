#pragma once

// A small CSV table: the first row names the columns, cells are separated by
// commas, a cell in double quotes may hold commas, blanks, quotes (doubled) and
// line ends. Reading skips a UTF-8 byte-order mark; nothing is trimmed.

#include <string>
#include <vector>

namespace velmara::modes::detail {

class CsvTable
{
public:
    // Reads a whole file; throws std::ios_base::failure when it cannot be read.
    static CsvTable read(const std::string& path);
    static CsvTable parse(const std::string& text);

    explicit CsvTable(std::vector<std::string> columns = {}) : _columns(std::move(columns)) {}

    std::size_t rowCount() const { return _rows.size(); }
    // The cell of a data row (0 = first row after the names) in the named
    // column; throws std::out_of_range for an unknown column or a short row.
    const std::string& cell(std::size_t row, const std::string& column) const;
    void addRow(std::vector<std::string> cells) { _rows.push_back(std::move(cells)); }

    std::string text() const;
    // Writes the table beside `path` and renames it into place, so that a
    // failed write leaves the old file whole; throws std::ios_base::failure.
    void write(const std::string& path) const;

private:
    std::vector<std::string> _columns;
    std::vector<std::vector<std::string>> _rows;
};

} // namespace velmara::modes::detail
