#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A table row: column name to value (null, integer, real or text). Member order is
// kept so rows read back in column order and travel to the server that way.
using Row = nlohmann::ordered_json;
using Rows = std::vector<Row>;

// Positional arguments of one statement.
using SqlValue = nlohmann::ordered_json;
using SqlArgs = std::vector<SqlValue>;

namespace row_detail {

inline void addFields(Row::object_t&) {}

template <typename Value, typename... Rest>
void addFields(Row::object_t& fields, std::string_view name, Value&& value, Rest&&... rest) {
    fields.emplace_back(std::string(name), SqlValue(std::forward<Value>(value)));
    addFields(fields, std::forward<Rest>(rest)...);
}

} // namespace row_detail

// The row of the columns and values given in turn ("name", value, "name", value, ...),
// in that order, with each value moved in. A braced list makes a small array of every
// pair and copies it again; this is for the rows written on every posting.
template <typename... NamesAndValues> Row makeRow(NamesAndValues&&... namesAndValues) {
    static_assert(sizeof...(NamesAndValues) % 2 == 0, "a value for every name");
    Row row = Row::object();
    auto& fields = row.get_ref<Row::object_t&>();
    fields.reserve(sizeof...(NamesAndValues) / 2);
    row_detail::addFields(fields, std::forward<NamesAndValues>(namesAndValues)...);
    return row;
}
