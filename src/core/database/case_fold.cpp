/*
 * Folds text by one of two routes, a byte loop for pure ASCII and Qt's Unicode folding for the
 * rest. SQL statements reach the same code through a callback, so a value folded in C++ equals one
 * folded in a query.
 */
#include "core/database/case_fold.h"

#include <QString>
#include <sqlite3.h>

#include <algorithm>

namespace {

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Most names are plain ASCII, folded here without a round trip through UTF-16.
std::string foldAscii(std::string_view text) {
    std::string folded(text);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

void foldCase(sqlite3_context* context, int, sqlite3_value** values) {
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The text is fetched before its byte count, because fetching may convert the value to UTF-8
    // and change its length.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    const std::string folded =
        CaseFold::fold(std::string_view(text ? text : "", static_cast<std::size_t>(sqlite3_value_bytes(values[0]))));
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since the string dies on return.
    sqlite3_result_text(context, folded.data(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

} // namespace

std::string CaseFold::fold(std::string_view text) {
    if (isAscii(text))
        return foldAscii(text);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toCaseFolded().toStdString();
}

void CaseFold::registerOn(sqlite3* db) {
    sqlite3_create_function_v2(db, sqlFunction, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               foldCase, nullptr, nullptr, nullptr);
}
