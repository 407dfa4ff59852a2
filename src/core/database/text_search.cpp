#include "core/database/text_search.h"

void addTextSearch(std::string& sql, SqlArgs& args, const std::string& searched, const std::string& search) {
    if (search.empty())
        return;
    // lower() folds only ASCII letters, so the search text is folded the same way.
    sql += " AND instr(lower(" + searched + "), lower(?)) > 0";
    args.push_back(search);
}
