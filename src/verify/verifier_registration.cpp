// Compiled into the executables that serve game services (the server, and the game with its
// built-in server): their servers check reported runs with the game's own simulation.
#include "verify/game_run_verifier.h"

namespace {

const bool registered = [] {
  tb::services::registerRunVerifier([] { return std::make_shared<tb::verify::GameRunVerifier>(); });
  return true;
}();

}  // namespace
