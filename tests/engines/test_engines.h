#pragma once
// The PostgreSQL server the tests of one ctest run share. ctest starts it once before them
// (tests/engines/tool, a fixture of the run) and tells them where it is through
// TB_TEST_ENGINES; a test binary run by hand starts one for itself, once per process.
#include <string>

namespace tb::test {

// The URL of a database to connect to for creating test databases, or empty with `why` set
// when PostgreSQL cannot run on this machine.
std::string sharedPostgresUrl(std::string& why);

// What the fixture tool writes and the tests read.
std::string engineStateFile(const std::string& folder);

}  // namespace tb::test
