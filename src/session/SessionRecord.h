#pragma once
// The session's values as a command found them, put back when it ends
// early. The band arrays are not: an early end frees those the command
// left in the slots and keeps what the slots still hold; a band held
// outside the slots (an elevation grid, the float band, the thumbnail
// planes) that the command replaced stays with the sizes it came with.
#include <vector>

#include "session/Session.h"

class SessionRecord {
 public:
  explicit SessionRecord(const Session& session);
  // Call once the arrays the command left in the slots are freed.
  void putBack(Session& session) const;

 private:
  SessionState values_;  // its pointers are only compared, never followed
  std::vector<double> tiePoints_, modelTransformation_;
  std::vector<unsigned char> geoKeys_;
};
