/*
 * Keeps open tables in a map keyed by area number, where a number without an entry is a free area.
 * Opening, closing and selecting work on that map and on one selected number, which may name an
 * area with no table. Opens and appends also set the failure flag, each overwriting what the one
 * before it left.
 */
#include "platform/dbf/table_set.h"

#include "platform/dbf/format.h"

namespace vok::dbf {

Status TableSet::use(int area, const std::filesystem::path& path, std::string_view alias, OpenMode mode, FileLayer& layer)
{
    if (area == 0)
        area = m_selected;
    if (area < 1 || area > maximum_area) {
        m_failed = true;
        return Status::invalid("Table " + path.string() + ": work area " + std::to_string(area) + " does not exist.");
    }
    // The old table goes first because its sharing lock would conflict with an exclusive open of
    // the same file, even inside this process. A failed open therefore leaves the area selected
    // but empty.
    close(area);
    m_selected = area;
    std::unique_ptr<Table> table;
    Status status = Table::open(path, mode, &table, layer);
    m_failed = !status.is_ok();
    if (!status.is_ok())
        return status;
    std::string name(alias);
    if (name.empty())
        name = path.stem().string();
    m_areas[area] = Area { std::move(name), std::move(table) };
    return Status::ok();
}

int TableSet::lowest_free_area() const
{
    for (int area = 1; area <= maximum_area; ++area) {
        if (!m_areas.contains(area))
            return area;
    }
    // With all areas taken this gives 250, which is occupied.
    return maximum_area;
}

int TableSet::select(int area)
{
    if (area == 0)
        area = lowest_free_area();
    // A number out of range changes nothing, and the caller gets the area that was selected
    // before.
    if (area >= 1 && area <= maximum_area)
        m_selected = area;
    return m_selected;
}

bool TableSet::select(std::string_view alias)
{
    // The map runs by rising area number, so of two areas with the same alias the lower one is
    // selected.
    for (auto const& [number, entry] : m_areas) {
        if (names_equal(entry.alias, alias)) {
            m_selected = number;
            return true;
        }
    }
    return false;
}

Table* TableSet::area(int number) const
{
    auto const found = m_areas.find(number);
    if (found == m_areas.end())
        return nullptr;
    return found->second.table.get();
}

Table* TableSet::alias(std::string_view name) const
{
    for (auto const& [number, entry] : m_areas) {
        if (names_equal(entry.alias, name))
            return entry.table.get();
    }
    return nullptr;
}

std::string TableSet::alias_of(int number) const
{
    auto const found = m_areas.find(number);
    if (found == m_areas.end())
        return {};
    return found->second.alias;
}

Status TableSet::append(const Table::Fill& fill)
{
    Table* table = current();
    if (!table) {
        m_failed = true;
        return Status::invalid("No table is open in work area " + std::to_string(m_selected) + ".");
    }
    Status status = table->append(fill);
    m_failed = !status.is_ok();
    return status;
}

void TableSet::close(int number)
{
    m_areas.erase(number);
}

void TableSet::close_all()
{
    m_areas.clear();
}

Status TableSet::flush_all()
{
    Status result;
    // A failure does not end the loop: the remaining tables are still flushed, and the first
    // failure is returned.
    for (auto const& [number, entry] : m_areas) {
        Status status = entry.table->flush();
        if (!status.is_ok() && result.is_ok())
            result = status;
    }
    return result;
}

}
