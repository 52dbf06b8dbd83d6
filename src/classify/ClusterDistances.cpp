// The nine distances of the clustering library. Each compares one item with
// one centroid over the features present in both; sums run in double, in
// feature order, so that "strictly closer" follows the formulas exactly.
// The correlations also tell how far rounding may have put them off.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "classify/KMeansLibrary.h"

namespace {

// Calls visit(x, y, w) for each feature present in both rows, in order.
template <class Visit>
void forUsableFeatures(int F, double** data1, double** data2, ClusterMask** mask1,
                       ClusterMask** mask2, const double* weights, int i1, int i2, Visit visit) {
  const double* x = data1[i1];
  const double* y = data2[i2];
  const ClusterMask* mx = mask1[i1];
  const ClusterMask* my = mask2[i2];
  for (int f = 0; f < F; ++f)
    if (mx[f] && my[f]) visit(x[f], y[f], weights[f]);
}

// The sums with the same sums of magnitudes, which bound their rounding.
struct WeightedSums {
  double W = 0, Sx = 0, Sy = 0, Sxy = 0, Sxx = 0, Syy = 0;
  double AW = 0, Ax = 0, Ay = 0, Axy = 0, Axx = 0, Ayy = 0;
  int usable = 0;
  // What a sum may be off by, as a share of its sum of magnitudes.
  double roundoff() const { return (usable + 4) * DBL_EPSILON; }
};

WeightedSums weightedSums(int F, double** d1, double** d2, ClusterMask** m1, ClusterMask** m2,
                          const double* w, int i1, int i2) {
  WeightedSums s;
  forUsableFeatures(F, d1, d2, m1, m2, w, i1, i2, [&s](double x, double y, double wf) {
    s.W += wf;
    s.Sx += wf * x;
    s.Sy += wf * y;
    s.Sxy += wf * x * y;
    s.Sxx += wf * x * x;
    s.Syy += wf * y * y;
    const double aw = std::fabs(wf);
    s.AW += aw;
    s.Ax += aw * std::fabs(x);
    s.Ay += aw * std::fabs(y);
    s.Axy += aw * std::fabs(x * y);
    s.Axx += aw * x * x;
    s.Ayy += aw * y * y;
    ++s.usable;
  });
  return s;
}

// F x sum(w g(x - y)) / W; 0 when W = 0.
template <class Term>
double scaledWeightedSum(int F, double** d1, double** d2, ClusterMask** m1, ClusterMask** m2,
                         const double* w, int i1, int i2, Term term) {
  double sum = 0, W = 0;
  forUsableFeatures(F, d1, d2, m1, m2, w, i1, i2, [&](double x, double y, double wf) {
    sum += wf * term(x - y);
    W += wf;
  });
  return W == 0 ? 0 : F * sum / W;
}

// 1 - n / sqrt(dx dy) with dx, dy, n off by up to ex, ey, en: the farthest
// the exact value may lie is where n grows and dx, dy shrink by theirs. A
// correlation that rounding takes past 1 or -1 is 1 or -1: no distance is
// below 0 or above 2.
BoundedDistance boundedCorrelation(double n, double dx, double dy, double en, double ex, double ey) {
  const double r = n / std::sqrt(dx * dy);
  const double reach = (std::fabs(n) + en) / std::sqrt((dx - ex) * (dy - ey));
  return {1 - std::clamp(r, -1.0, 1.0), reach - std::fabs(r) + 4 * DBL_EPSILON};
}

// A spread (sum of squares about the mean, or about 0) within its rounding
// counts as none: the row is constant, and its distance is 1 from anything.
BoundedDistance pearson(const WeightedSums& s, bool absolute) {
  if (s.W == 0) return {0, 0};
  const double dx = s.Sxx - s.Sx * s.Sx / s.W;
  const double dy = s.Syy - s.Sy * s.Sy / s.W;
  const double g = s.roundoff(), scale = 4 * s.AW / (s.W * s.W);
  const double ex = g * (s.Axx + s.Ax * s.Ax * scale), ey = g * (s.Ayy + s.Ay * s.Ay * scale);
  if (dx <= ex || dy <= ey) return {1, 0};
  const double numerator = s.Sxy - s.Sx * s.Sy / s.W;
  return boundedCorrelation(absolute ? std::fabs(numerator) : numerator, dx, dy,
                            g * (s.Axy + s.Ax * s.Ay * scale), ex, ey);
}

BoundedDistance uncentered(const WeightedSums& s, bool absolute) {
  if (s.usable == 0) return {0, 0};
  const double g = s.roundoff();
  if (s.Sxx <= g * s.Axx || s.Syy <= g * s.Ayy) return {1, 0};
  return boundedCorrelation(absolute ? std::fabs(s.Sxy) : s.Sxy, s.Sxx, s.Syy, g * s.Axy, g * s.Axx,
                            g * s.Ayy);
}

template <BoundedDistance (*measure)(const WeightedSums&, bool), bool absolute>
BoundedDistance correlation(int F, double** d1, double** d2, ClusterMask** m1, ClusterMask** m2,
                            const double* w, int i1, int i2) {
  return measure(weightedSums(F, d1, d2, m1, m2, w, i1, i2), absolute);
}

}  // namespace

double euclideanDistance(int F, double** d1, double** d2, ClusterMask** m1, ClusterMask** m2,
                         const double* w, int i1, int i2) {
  return scaledWeightedSum(F, d1, d2, m1, m2, w, i1, i2, [](double d) { return d * d; });
}

double cityBlockDistance(int F, double** d1, double** d2, ClusterMask** m1, ClusterMask** m2,
                         const double* w, int i1, int i2) {
  return scaledWeightedSum(F, d1, d2, m1, m2, w, i1, i2, [](double d) { return std::fabs(d); });
}

double harmonicDistance(int F, double** d1, double** d2, ClusterMask** m1, ClusterMask** m2,
                        const double* w, int i1, int i2) {
  double sum = 0, W = 0;
  bool equalFeature = false;
  forUsableFeatures(F, d1, d2, m1, m2, w, i1, i2, [&](double x, double y, double wf) {
    if (equalFeature) return;
    if (x == y) {
      equalFeature = true;
      return;
    }
    sum += wf / ((x - y) * (x - y));
    W += wf;
  });
  if (equalFeature || W == 0) return 0;
  return 1 / (F * sum / W);
}

double pearsonDistance(int F, double** d1, double** d2, ClusterMask** m1, ClusterMask** m2,
                       const double* w, int i1, int i2) {
  return correlation<pearson, false>(F, d1, d2, m1, m2, w, i1, i2).value;
}

double absolutePearsonDistance(int F, double** d1, double** d2, ClusterMask** m1,
                               ClusterMask** m2, const double* w, int i1, int i2) {
  return correlation<pearson, true>(F, d1, d2, m1, m2, w, i1, i2).value;
}

double uncenteredDistance(int F, double** d1, double** d2, ClusterMask** m1, ClusterMask** m2,
                          const double* w, int i1, int i2) {
  return correlation<uncentered, false>(F, d1, d2, m1, m2, w, i1, i2).value;
}

double absoluteUncenteredDistance(int F, double** d1, double** d2, ClusterMask** m1,
                                  ClusterMask** m2, const double* w, int i1, int i2) {
  return correlation<uncentered, true>(F, d1, d2, m1, m2, w, i1, i2).value;
}

double spearmanDistance(int F, double** d1, double** d2, ClusterMask** m1, ClusterMask** m2,
                        const double* w, int i1, int i2) {
  // Reused between calls on a thread: nothing is allocated per item once grown.
  thread_local std::vector<double> xs, ys, rx, ry;
  xs.clear();
  ys.clear();
  forUsableFeatures(F, d1, d2, m1, m2, w, i1, i2, [](double x, double y, double) {
    xs.push_back(x);
    ys.push_back(y);
  });
  const int m = int(xs.size());
  // One feature leaves no order to compare: no distance, like Kendall's.
  if (m < 2) return 0;
  rx.resize(m);
  ry.resize(m);
  computeRanks(m, xs.data(), rx.data());
  computeRanks(m, ys.data(), ry.data());
  double sxy = 0, sxx = 0, syy = 0;
  for (int f = 0; f < m; ++f) {
    sxy += rx[f] * ry[f];
    sxx += rx[f] * rx[f];
    syy += ry[f] * ry[f];
  }
  const double a = (m - 1) * 0.5;
  const double vx = sxx / m - a * a, vy = syy / m - a * a;
  // All values tied in a row: as for a constant row under Pearson.
  if (vx <= 0 || vy <= 0) return 1;
  return 1 - (sxy / m - a * a) / std::sqrt(vx * vy);
}

double kendallDistance(int F, double** d1, double** d2, ClusterMask** m1, ClusterMask** m2,
                       const double*, int i1, int i2) {
  const double* x = d1[i1];
  const double* y = d2[i2];
  long long concordant = 0, discordant = 0, tiedX = 0, tiedY = 0;
  bool pairs = false;
  for (int f = 0; f < F; ++f) {
    if (!m1[i1][f] || !m2[i2][f]) continue;
    for (int g = 0; g < f; ++g) {
      if (!m1[i1][g] || !m2[i2][g]) continue;
      pairs = true;
      const double dx = x[f] - x[g], dy = y[f] - y[g];
      if ((dx < 0 && dy < 0) || (dx > 0 && dy > 0)) ++concordant;
      else if ((dx < 0 && dy > 0) || (dx > 0 && dy < 0)) ++discordant;
      else if (dx == 0 && dy != 0) ++tiedX;
      else if (dx != 0 && dy == 0) ++tiedY;
    }
  }
  if (!pairs) return 0;
  const double Dx = double(concordant + discordant + tiedX);
  const double Dy = double(concordant + discordant + tiedY);
  if (Dx == 0 || Dy == 0) return 1;
  return 1 - double(concordant - discordant) / std::sqrt(Dx * Dy);
}

void selectDistanceMetric(char letter, DistanceRoutine& routine) {
  static const struct {
    char letter;
    DistanceRoutine routine;
  } table[] = {
      {'e', euclideanDistance},          {'h', harmonicDistance},
      {'b', cityBlockDistance},          {'c', pearsonDistance},
      {'a', absolutePearsonDistance},    {'u', uncenteredDistance},
      {'x', absoluteUncenteredDistance}, {'s', spearmanDistance},
      {'k', kendallDistance},
  };
  routine = euclideanDistance;
  for (const auto& entry : table)
    if (entry.letter == letter) routine = entry.routine;
}

BoundedDistanceRoutine boundedDistanceOf(DistanceRoutine routine) {
  static const struct {
    DistanceRoutine routine;
    BoundedDistanceRoutine bounded;
  } table[] = {
      {pearsonDistance, correlation<pearson, false>},
      {absolutePearsonDistance, correlation<pearson, true>},
      {uncenteredDistance, correlation<uncentered, false>},
      {absoluteUncenteredDistance, correlation<uncentered, true>},
  };
  for (const auto& entry : table)
    if (entry.routine == routine) return entry.bounded;
  return nullptr;
}
