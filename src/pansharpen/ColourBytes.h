#pragma once
// The HSI hue and saturation bytes of a pixel, each in two forms with the
// same bytes: the formula as it is stored, and a form without its costly
// step a pixel (an arc cosine, an extended-precision division) for the
// transforms' loops.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pansharpen {

// The hue angle of red, green and blue samples, worked out single, its arc
// cosine double, stored single, times hueScale and truncated.
unsigned char hueByte(int R, int G, int B, float hueScale);

// hueByte without the arc cosine: the angle's cosine picks its byte from
// the cosines at which the byte changes, found once for the scale. Falls
// back to hueByte where the cosine lies outside -1 .. 1.
class HueBytes {
 public:
  explicit HueBytes(float hueScale);
  unsigned char operator()(int R, int G, int B) const;
  // out[j] = (*this)(R[j], G[j], B[j]) for j < n, four cosines at a time.
  void row(const unsigned char* R, const unsigned char* G, const unsigned char* B,
           unsigned char* out, int n) const;

 private:
  // The byte over cosines of one side (blue above green or not), as a count
  // of the cosines at which it steps, from the byte at -1.
  struct Side {
    int atMinusOne = 0, step = 1;
    bool fits = true;                    // no bucket holds more than two limits
    std::vector<float> limits;           // ascending, two +inf after the last
    std::vector<uint16_t> limitsBefore;  // a bucket's count of lower limits
  };
  static constexpr int kBuckets = 4096;
  static int bucket(float cosine);
  Side side(bool reflected) const;
  // The byte of a cosine in -1 .. 1 in the given bucket.
  unsigned char fromTable(float cosine, bool reflected, int inBucket) const {
    const Side& s = sides[reflected];
    const size_t k = s.limitsBefore[size_t(inBucket)];
    const int risen = int(k) + (cosine >= s.limits[k]) + (cosine >= s.limits[k + 1]);
    return static_cast<unsigned char>(s.step * (s.atMinusOne + risen));
  }

  float scale;
  std::array<Side, 2> sides;
  bool exact;
};

// The saturation byte that divides by the pan sample P: the sum S of the
// three samples a third, less their smallest m, over P, as a percentage held
// to 0 .. 255, in extended precision; 0 where 3m > S or P is 0, and where
// 3m = S (a third rounded up leaves no less than m).
unsigned char saturationOverPanByte(int S, int m, int P);

// The same byte from a double quotient, exact wherever the percentage is
// not whole (it is then at least 1/765 from a whole number); a whole one
// takes the extended-precision form, which may fall either side of it.
inline unsigned char saturationOverPanByteQuick(int S, int m, int P) {
  if (3 * m >= S || P == 0) return 0;
  const double q = double(100 * (S - 3 * m)) / double(3 * P);
  if (q >= 256.0) return 255;
  const int whole = int(q);
  if (double(whole) == q) return saturationOverPanByte(S, m, P);
  return static_cast<unsigned char>(whole > 255 ? 255 : whole);
}

// out[j] = saturationOverPanByteQuick of R[j], G[j], B[j] and pan[2 j], a
// pan sample 0 where pan is null or 2 j lies past panColumns; four at a time
// in single precision, as exact as the double for quotients under 256.
void saturationOverPanRow(const unsigned char* R, const unsigned char* G, const unsigned char* B,
                          const unsigned char* pan, int panColumns, unsigned char* out, int n);

}  // namespace pansharpen
