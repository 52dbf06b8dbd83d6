// Every test program, and the copies of itself a test starts, copies a new
// file into its file over the old bytes, never into room made ahead of
// them, when TESSAVIR_TEST_PLAIN_COPY is set: so that the copy of a file
// system that makes no such room is tried where the tests' files lie.
// Built into the test programs only, never into the program people run.
#include <cstdlib>

#include "platform/CopyWrites.h"

namespace {

const bool plainCopy = [] {
  if (std::getenv("TESSAVIR_TEST_PLAIN_COPY")) setRoomAheadAllowed(false);
  return true;
}();

}  // namespace
