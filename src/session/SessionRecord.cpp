/*
 * Copies a session's values, with deep copies of its tie points, model transformation and geo
 * keys, and later writes them back without losing track of live memory. Putting back runs in a
 * fixed order: snapshot the present state, overwrite everything with the record, let the
 * snapshot's pointers replace the recorded ones, then rebuild the three owned buffers. The
 * recorded pointers may name arrays freed since, so they serve only for comparison.
 */
#include "session/SessionRecord.h"

#include <algorithm>
#include <iterator>

namespace {

template <class T>
std::vector<T> copied(const T* values, int n) {
  // A null pointer or a count of zero or less gives an empty vector, so the source is not read.
  return values && n > 0 ? std::vector<T>(values, values + n) : std::vector<T>();
}

// What goes with a band held outside the slots: taken from `now` when the
// command replaced the band, from the record otherwise.
void keepHeldBands(SessionState& s, const SessionState& now, const SessionState& then) {
  bool slotsAsThen = true;
  for (int k = 0; k < 10; ++k) {
    s.*slotByteArrays[k] = now.*slotByteArrays[k];
    s.*slotWordArrays[k] = now.*slotWordArrays[k];
    // One differing pointer among the twenty is enough to clear the flag for good.
    slotsAsThen &= now.*slotByteArrays[k] == then.*slotByteArrays[k] && now.*slotWordArrays[k] == then.*slotWordArrays[k];
  }
  std::copy(std::begin(now.anaglyphBands), std::end(now.anaglyphBands), std::begin(s.anaglyphBands));
  // Who owns the slots' arrays is what it was while they are the same arrays.
  if (!slotsAsThen) {
    s.ownsSlot1Words = now.ownsSlot1Words;
    s.panSharpenArraysHeld = now.panSharpenArraysHeld;
    s.pan16BitResultHeld = now.pan16BitResultHeld;
    s.demWordsHeld = now.demWordsHeld;
  }
  if (now.demElevations != then.demElevations) {
    s.demElevations = now.demElevations;
    s.demRows = now.demRows, s.demColumns = now.demColumns;
    s.demLatitude = now.demLatitude, s.demLongitude = now.demLongitude;
    s.demLatitudeSign = now.demLatitudeSign, s.demLongitudeSign = now.demLongitudeSign;
    s.demLatitudeHemisphere = now.demLatitudeHemisphere, s.demLongitudeHemisphere = now.demLongitudeHemisphere;
  }
  // Both pointers share currentRows and currentColumns, so a change in either brings the present
  // size along.
  if (now.floatBand != then.floatBand || now.elevationValues != then.elevationValues) {
    s.floatBand = now.floatBand, s.elevationValues = now.elevationValues;
    s.currentRows = now.currentRows, s.currentColumns = now.currentColumns;
    s.floatElevationShown = now.floatElevationShown;
  }
  if (!std::equal(std::begin(now.thumbnailPlanes), std::end(now.thumbnailPlanes), std::begin(then.thumbnailPlanes))) {
    std::copy(std::begin(now.thumbnailPlanes), std::end(now.thumbnailPlanes), std::begin(s.thumbnailPlanes));
    s.thumbnailWidth = now.thumbnailWidth, s.thumbnailHeight = now.thumbnailHeight;
  }
  // The session's own georeference copies are made afresh from the record.
  s.tiePoints = now.tiePoints, s.tiePointBufferSize = now.tiePointBufferSize;
  // The live pointers must be back before putBack calls the copy methods, which free whatever
  // array the session names.
  s.modelTransformation = now.modelTransformation;
  s.modelTransformationBufferSize = now.modelTransformationBufferSize;
  s.geoKeyBuffer = now.geoKeyBuffer, s.geoKeyBufferSize = now.geoKeyBufferSize;
}

}  // namespace

SessionRecord::SessionRecord(const Session& session)
    : values_(session),
      tiePoints_(copied(session.tiePoints, session.tiePointBufferSize)),
      modelTransformation_(copied(session.modelTransformation, session.modelTransformationBufferSize)),
      geoKeys_(copied(session.geoKeyBuffer, session.geoKeyBufferSize)) {}

void SessionRecord::putBack(Session& session) const {
  const SessionState now = session;
  static_cast<SessionState&>(session) = values_;
  keepHeldBands(session, now, values_);
  session.copyTiePoints(tiePoints_.data(), int(tiePoints_.size()));
  session.copyModelTransformation(modelTransformation_.data(), int(modelTransformation_.size()));
  session.allocateGeoKeyBuffer(int(geoKeys_.size()));
  // With no recorded keys the buffer is null, and the empty range writes nothing to it.
  std::copy(geoKeys_.begin(), geoKeys_.end(), session.geoKeyBuffer);
}
