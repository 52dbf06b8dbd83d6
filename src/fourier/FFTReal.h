#pragma once
// Forward FFT of real samples, power-of-two lengths, single precision, no
// scaling. Output is half-complex: out[k] = Re X[k] for k = 0 .. n/2, then
// out[n/2 + k] = -Im X[k] for k = 1 .. n/2 - 1.
#include <vector>

class FFTReal {
 public:
  // Ends the program when length is not a power of two.
  explicit FFTReal(long length);
  ~FFTReal();
  FFTReal(const FFTReal&) = delete;
  FFTReal& operator=(const FFTReal&) = delete;

  // in and out hold length values each and must not overlap.
  void transform_forward(float* out, const float* in);

  class BitReversedLUT {
   public:
    explicit BitReversedLUT(int nbr_bits);
    const long* get_table() const { return _ptr.data(); }

   private:
    std::vector<long> _ptr;
  };

  // Cosine sub-tables of the passes from level 3 on; empty below 4 bits.
  class TrigoLUT {
   public:
    explicit TrigoLUT(int nbr_bits);
    const float* get_level_table(int level) const;

   private:
    std::vector<float> _ptr;
  };

 private:
  void firstPasses(float* destination, const float* in) const;
  void thirdPass(float* destination, const float* source) const;
  void levelPass(float* destination, const float* source, int level) const;

  const BitReversedLUT _reversal_table;
  const TrigoLUT _cosine_table;
  const float _half_root_two;
  const long _sample_count;
  const int _nbr_bits;
  float* _work_buffer = nullptr;
};
