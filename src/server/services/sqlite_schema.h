#pragma once
// Schema migrations of the SQLite store, applied in order; PRAGMA user_version counts them.
#include "server/services/sqlite_connection.h"

namespace tb::services {

// Brings the database up to the newest schema. Throws SqliteError for a database written by a
// newer server, which this one must not touch.
void migrateSchema(SqliteConnection& db);
int schemaVersion();

}  // namespace tb::services
