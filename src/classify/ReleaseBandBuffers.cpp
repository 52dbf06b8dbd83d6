// The band arrays a classification frees as soon as it has copied the
// pixels, so that its own tables find the room.
#include <initializer_list>

#include "session/AllocationManager.h"
#include "session/Session.h"

namespace {

// Pointers to members let one loop serve whichever slots a caller lists, with T fixing the sample
// width. The row count is the session's current one, so a call belongs before currentRows changes
// for another image.
template <class T>
void releaseAll(Session& s, std::initializer_list<T** Session::*> arrays) {
  // A slot with no array is passed over, so a caller may list slots that were not all filled.
  for (T** Session::*array : arrays)
    if (s.*array) releaseRows(s.*array, s.currentRows);
}

}  // namespace

// Three arrays of 8-bit samples; the other functions follow the same pattern of arrays by bits.
void Session::releaseBandBuffers3x8() {
  releaseAll<unsigned char>(
      *this, {&Session::bandSlot1Bytes, &Session::bandSlot2Bytes, &Session::bandSlot3Bytes});
}

// The fourth array is slot 5: slot 4 appears in none of these lists, so band count and slot number
// part after 3.
void Session::releaseBandBuffers4x8() {
  releaseAll<unsigned char>(*this, {&Session::bandSlot1Bytes, &Session::bandSlot2Bytes,
                                    &Session::bandSlot3Bytes, &Session::bandSlot5Bytes});
}

void Session::releaseBandBuffers6x8() {
  releaseAll<unsigned char>(*this, {&Session::bandSlot1Bytes, &Session::bandSlot2Bytes, &Session::bandSlot3Bytes,
                                    &Session::bandSlot5Bytes, &Session::bandSlot6Bytes, &Session::bandSlot7Bytes});
}

void Session::releaseBandBuffers8x8() {
  releaseAll<unsigned char>(
      *this, {&Session::bandSlot1Bytes, &Session::bandSlot2Bytes, &Session::bandSlot3Bytes,
              &Session::bandSlot5Bytes, &Session::bandSlot6Bytes, &Session::bandSlot7Bytes,
              &Session::bandSlot8Bytes, &Session::bandSlot9Bytes});
}

// The 16-bit samples sit in Words fields of their own, and the Bytes fields of the same slots are
// left as they are.
void Session::releaseBandBuffers3x16() {
  releaseAll<uint16_t>(
      *this, {&Session::bandSlot1Words, &Session::bandSlot2Words, &Session::bandSlot3Words});
}

void Session::releaseBandBuffers6x16() {
  releaseAll<uint16_t>(*this, {&Session::bandSlot1Words, &Session::bandSlot2Words,
                               &Session::bandSlot3Words, &Session::bandSlot5Words,
                               &Session::bandSlot6Words, &Session::bandSlot7Words});
}

void Session::releaseBandBuffers8x16() {
  releaseAll<uint16_t>(
      *this, {&Session::bandSlot1Words, &Session::bandSlot2Words, &Session::bandSlot3Words,
              &Session::bandSlot5Words, &Session::bandSlot6Words, &Session::bandSlot7Words,
              &Session::bandSlot8Words, &Session::bandSlot9Words});
}

// Nine arrays with slot 4 left out run up to slot 10.
void Session::releaseBandBuffers9x16() {
  releaseAll<uint16_t>(
      *this, {&Session::bandSlot1Words, &Session::bandSlot2Words, &Session::bandSlot3Words,
              &Session::bandSlot5Words, &Session::bandSlot6Words, &Session::bandSlot7Words,
              &Session::bandSlot8Words, &Session::bandSlot9Words, &Session::bandSlot10Words});
}
