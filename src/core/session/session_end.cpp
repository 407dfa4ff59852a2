/*
 * Stores the mark as "1" under one settings key; clearing sets none, and any other value reads as
 * unmarked.
 */
#include "core/session/session_end.h"

#include "core/database/local_store.h"

namespace {

constexpr const char* key = "session_ended";

} // namespace

void SessionEnd::mark(LocalStore& store) { store.setMeta(key, "1"); }

void SessionEnd::clear(LocalStore& store) { store.setMeta(key, std::nullopt); }

bool SessionEnd::marked(LocalStore& store) { return store.getMeta(key) == "1"; }
