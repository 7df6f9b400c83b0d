#pragma once

// A crash after any write: the writes a table made, recorded through the file layer, replayed
// one more at a time on a copy of the file as it was before them.

#include "platform/dbf/table.h"
#include "platform/dbf/testing/file_layers.h"
#include "support/dbfdump.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

inline int64_t little_endian(std::string_view bytes, size_t offset, size_t size)
{
    int64_t value = 0;
    for (size_t index = 0; index < size; ++index)
        value |= static_cast<int64_t>(static_cast<unsigned char>(bytes[offset + index])) << (8 * index);
    return value;
}

// The changes a file received after the first `from` of them.
inline std::vector<vok::dbf::FileChange> changes_after(const vok::dbf::RecordingFileLayer& recording,
    const std::filesystem::path& file, size_t from)
{
    std::vector<vok::dbf::FileChange> changes = recording.changes_to(file);
    changes.erase(changes.begin(), changes.begin() + static_cast<std::ptrdiff_t>(std::min(from, changes.size())));
    return changes;
}

// For a crash after each of `changes` (and before the first), on `before` (the file before
// them; `after` is the file once they were all made): the table opens in our reader and in
// dbfdump with the header's count, which is the old or the new one; every counted record is
// byte for byte the one in `after` (an old record, or the new one whole); and the next append
// leaves nothing past the counted records but the end mark.
inline void check_every_write_point(const std::filesystem::path& folder, std::string_view before, std::string_view after,
    const std::vector<vok::dbf::FileChange>& changes)
{
    ASSERT_FALSE(changes.empty());
    int64_t const header_length = little_endian(after, 8, 2);
    int64_t const record_length = little_endian(after, 10, 2);
    int64_t const old_count = little_endian(before, 4, 4);
    int64_t const new_count = little_endian(after, 4, 4);
    auto const record = [&](std::string_view bytes, int64_t number) {
        return bytes.substr(static_cast<size_t>(header_length + (number - 1) * record_length), static_cast<size_t>(record_length));
    };
    auto const copy = folder / "CRASHED.DBF";
    for (size_t applied = 0; applied <= changes.size(); ++applied) {
        SCOPED_TRACE("a crash after write " + std::to_string(applied) + " of " + std::to_string(changes.size()));
        put_file_bytes(copy, before);
        ASSERT_TRUE(vok::dbf::apply_changes(changes, applied, copy).is_ok());
        std::string const bytes = file_bytes(copy);
        int64_t const count = little_endian(bytes, 4, 4);
        EXPECT_TRUE(count == old_count || count == new_count) << count;
        if (applied == changes.size()) {
            EXPECT_EQ(count, new_count);
        }
        ASSERT_GE(static_cast<int64_t>(bytes.size()), header_length + count * record_length);
        for (int64_t number = 1; number <= count; ++number)
            EXPECT_EQ(record(bytes, number), record(after, number)) << "record " << number;

        std::vector<std::map<std::string, std::string>> ours;
        {
            std::unique_ptr<vok::dbf::Table> table;
            vok::Status const opened = vok::dbf::Table::open(copy, vok::dbf::OpenMode::Exclusive, &table, vok::dbf::FileLayer::real());
            ASSERT_TRUE(opened.is_ok()) << opened.message();
            EXPECT_EQ(table->record_count(), count);
            for (int64_t number = 1; number <= table->record_count(); ++number) {
                table->go_to(number);
                auto& values = ours.emplace_back();
                for (auto const& field : table->fields()) {
                    std::string value = table->raw(field.name);
                    value.erase(value.find_last_not_of(' ') + 1);
                    value.erase(0, value.find_first_not_of(' '));
                    values[field.name] = value;
                }
            }
        }
        if (tool_exists("dbfdump")) {
            bool ran = false;
            auto const dumped = dbfdump(copy, &ran);
            EXPECT_TRUE(ran);
            ASSERT_EQ(static_cast<int64_t>(dumped.size()), count);
            for (size_t index = 0; index < dumped.size(); ++index)
                EXPECT_EQ(dumped[index].values, ours[index]) << "record " << index + 1;
        }

        // Whatever the crash left past the count, the next writer cuts off.
        {
            std::unique_ptr<vok::dbf::Table> table;
            ASSERT_TRUE(vok::dbf::Table::open(copy, vok::dbf::OpenMode::Shared, &table, vok::dbf::FileLayer::real()).is_ok());
            ASSERT_TRUE(table->append_blank().is_ok());
        }
        std::string const repaired = file_bytes(copy);
        EXPECT_EQ(little_endian(repaired, 4, 4), count + 1);
        ASSERT_EQ(static_cast<int64_t>(repaired.size()), header_length + (count + 1) * record_length + 1);
        EXPECT_EQ(repaired.back(), '\x1A');
        for (int64_t number = 1; number <= count; ++number)
            EXPECT_EQ(record(repaired, number), record(after, number)) << "record " << number;
    }
}

}
