#include "core/database/text_search.h"

#include "core/database/case_fold.h"

void addTextSearch(std::string& sql, SqlArgs& args, const std::string& searched, const std::string& search) {
    if (search.empty())
        return;
    // Both sides fold alike; SQLite's own lower() would fold A to Z alone.
    sql += std::string(" AND instr(") + CaseFold::sqlFunction + "(" + searched + "), " + CaseFold::sqlFunction +
           "(?)) > 0";
    args.push_back(search);
}
