#pragma once

// Numbered work areas with aliases and one selected area, as the system's code expects: a
// routine selects an area, works on "the current table" and what it leaves selected matters to
// its callers. The failure flag tells whether the last open or append was refused.

#include "platform/base/status.h"
#include "platform/dbf/table.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace vok::dbf {

class TableSet {
public:
    static constexpr int maximum_area = 250;

    TableSet() = default;
    ~TableSet() { close_all(); }
    TableSet(const TableSet&) = delete;
    TableSet& operator=(const TableSet&) = delete;

    // Opens a table in a work area (0: the selected one), closing what was open there, and
    // selects that area. The alias defaults to the file name without its extension. Sets the
    // failure flag when the open is refused or fails; then the area stays empty. The table
    // makes its file calls through `layer`.
    Status use(int area, const std::filesystem::path&, std::string_view alias, OpenMode,
        FileLayer& layer = FileLayer::standard());

    // Selects an area by number (1 to maximum_area; 0 gives the lowest free one); returns the
    // area selected.
    int select(int area);
    // Selects the area open under an alias, without regard to case; false when none is.
    bool select(std::string_view alias);
    int selected() const { return m_selected; }
    int lowest_free_area() const;

    // The table in the selected area, in an area, or under an alias; null when none is open.
    Table* current() const { return area(m_selected); }
    Table* area(int) const;
    Table* alias(std::string_view) const;
    std::string alias_of(int area) const;

    // Appends a record filled by `fill` (see Table::append) to the selected area's table,
    // setting the failure flag when the append fails (or when no table is open there).
    Status append(const Table::Fill& fill);
    Status append_blank() { return append({}); }

    // The failure flag of the last open or append.
    bool failed() const { return m_failed; }

    void close(int area);
    void close_current() { close(m_selected); }
    void close_all();
    Status flush_all();

private:
    struct Area {
        std::string alias;
        std::unique_ptr<Table> table;
    };

    std::map<int, Area> m_areas;
    int m_selected { 1 };
    bool m_failed { false };
};

}
