// k-means and k-medians of the clustering library over row tables of doubles
// with their masks: the entry points of the runs and restarts.
#include "classify/ClusterRun.h"
#include "classify/KMeansLibrary.h"
#include "session/Feedback.h"

namespace {

// One value for the whole process: a count set once goes into every later run or random assignment
// started below until it is set again, alongside the K each call brings.
int clusterCountSetting = 0;

// Items as rows of a double table with a mask, the distance a routine.
struct TableItems {
  int N, F;
  double** data;
  ClusterMask** mask;
  const double* weights;
  CentroidRoutine centroidRoutine;
  DistanceRoutine distance;
  // Derived from distance, so it has to stay declared after it; the initializer lists below end at
  // distance and leave this default to run. Null for Euclidean, set for the correlation letters c,
  // a, u and x.
  BoundedDistanceRoutine bounded = boundedDistanceOf(distance);

  int count() const { return N; }
  int features() const { return F; }
  bool correlation() const { return bounded != nullptr; }
  void centroids(int K, const int* assignment, double** centroids, ClusterMask** centroidMask) const {
    centroidRoutine(K, N, F, data, mask, assignment, centroids, centroidMask);
  }
  // Results are written from target[0] on, not at the item's own index: from 100 to 103 fills
  // target[0] to target[2]. The routine is chosen once, outside the loop, because the two return
  // different types.
  void targets(int from, int to, int K, const int* assignment, double** centroids, ClusterMask** centroidMask,
               int* target) const {
    if (bounded) targetsBy(bounded, from, to, K, assignment, centroids, centroidMask, target);
    else targetsBy(distance, from, to, K, assignment, centroids, centroidMask, target);
  }
  template <class Routine>
  void targetsBy(Routine routine, int from, int to, int K, const int* assignment, double** centroids,
                 ClusterMask** centroidMask, int* target) const {
    for (int i = from; i < to; ++i)
      target[i - from] = cluster_run::targetOf(K, assignment[i], [&](int j) {
        // Item i is a row of data and cluster j a row of centroids, so the table and mask pairs
        // must keep this order.
        return routine(F, data, centroids, mask, centroidMask, weights, i, j);
      });
  }
  void distances(int from, int to, int, const int* assignment, double** centroids, ClusterMask** centroidMask,
                 double* out) const {
    // Uses the plain routine even for a correlation, since out takes bare doubles; item i is
    // measured only against the centroid of its own cluster, which must be a valid row.
    for (int i = from; i < to; ++i)
      out[i - from] = distance(F, data, centroids, mask, centroidMask, weights, i, assignment[i]);
  }
};

}  // namespace

void setRandomAssignmentClusterCount(int count) { clusterCountSetting = count; }

void showClusterProgress(int maximum) {
  feedback().setProgressShown(true);
  feedback().setProgressRange(maximum);
  feedback().setProgressPosition(0);
}

void hideClusterProgress() { feedback().endProgress(); }

int randomAssignmentClusterCount() { return clusterCountSetting; }

void randomInitialAssignment(int K, int N, int* assignment) {
  cluster_run::initialAssignment(K, N, assignment, clusterCountSetting);
}

void kMeansIterate(int K, int N, int F, double** data, ClusterMask** mask, const double* weights,
                   CentroidRoutine centroidRoutine, DistanceRoutine distance, int* assignment,
                   double** centroids, ClusterMask** centroidMask) {
  TableItems items{N, F, data, mask, weights, centroidRoutine, distance};
  cluster_run::iterate(items, K, clusterCountSetting, assignment, centroids, centroidMask);
}

void kMeansCluster(int K, int N, int F, double** data, ClusterMask** mask, const double* weights,
                   int passes, char method, char distanceLetter, int* assignment,
                   double** centroids, double& totalDistance, int& timesFound) {
  DistanceRoutine distance;
  selectDistanceMetric(distanceLetter, distance);
  // Only 'm' gives medians; every other method letter, 'a' included, gives means.
  TableItems items{N, F, data, mask, weights, method == 'm' ? computeClusterMedians : computeClusterMeans,
                   distance};
  cluster_run::cluster(items, K, clusterCountSetting, passes, assignment, centroids, totalDistance, timesFound);
}
