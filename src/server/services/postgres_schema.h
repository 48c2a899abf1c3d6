#pragma once
// The PostgreSQL schema: the tables of the SQLite schema with BIGSERIAL keys and BYTEA data,
// applied as numbered migrations. Servers starting side by side take turns (an advisory lock),
// and one refuses a database whose schema is newer than it knows.
#include <pqxx/pqxx>

namespace tb::services {

int postgresSchemaVersion();
void migratePostgres(pqxx::connection& db);

}  // namespace tb::services
