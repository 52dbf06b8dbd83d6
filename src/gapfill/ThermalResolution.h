#pragma once
// The thermal band's resolution class in the three-band cloud mask.

enum class ThermalClass { none, half, full };

// Band to be masked r1 x c1, blue band r2 x c2, thermal band r3 x c3. Half:
// the thermal band is expanded by two; full: it is used as it is. A thermal
// band one line (doubled) larger than the others passes. Either class must
// leave the blue band and the thermal band, expanded or not, covering the
// band to be masked; otherwise none. In the two allowances of one line, an
// L1G thermal band is one sample (doubled) wider as well.
inline ThermalClass classifyThermalResolution(int r1, int c1, int r2, int c2, int r3, int c3, bool l1g = false) {
  const int wider = l1g ? 1 : 0;
  ThermalClass found = ThermalClass::none;
  if ((2 * r3 == r2 && 2 * c3 == c2) ||
      (2 * r3 - 1 == r2 && 2 * c3 - wider == c2 && 2 * r3 == r1 && 2 * c3 == c1) ||
      (2 * r3 - 1 == r1 && 2 * c3 - wider == c1 && r1 == r2 && c1 == c2))
    found = ThermalClass::half;
  if ((r2 == r3 && c2 == c3) || (r3 - 1 == r2 && c2 == c3 && r1 == r3 && c1 == c3) ||
      (r3 - 1 == r1 && c1 == c3 && r1 == r2 && c1 == c2))
    found = ThermalClass::full;
  const bool blueCovers = r2 >= r1 && c2 >= c1 && r1 > 0 && c1 > 0;
  // The expansion reads rows r1 / 2 and columns c1 / 2 of the thermal band.
  const bool thermalCovers =
      found == ThermalClass::half ? r3 >= r1 / 2 && c3 >= c1 / 2 : r3 >= r1 && c3 >= c1;
  if (!blueCovers || !thermalCovers) return ThermalClass::none;
  return found;
}
