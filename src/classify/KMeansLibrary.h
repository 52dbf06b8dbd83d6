#pragma once
// The clustering library: N items of F features (rows of a double table,
// with a mask table telling which values are present) partitioned into K
// clusters by k-means or k-medians under one of nine distances, restarted
// from random assignments a number of times, the best run kept.
#include <cstdint>

using ClusterMask = int32_t;

// Distance between row i1 of (data1, mask1) and row i2 of (data2, mask2)
// over the features present in both.
using DistanceRoutine = double (*)(int F, double** data1, double** data2, ClusterMask** mask1,
                                   ClusterMask** mask2, const double* weights, int i1, int i2);
// A distance with how far rounding may have put it from the exact value.
struct BoundedDistance {
  double value;
  double rounding;
};
using BoundedDistanceRoutine = BoundedDistance (*)(int F, double** data1, double** data2,
                                                   ClusterMask** mask1, ClusterMask** mask2,
                                                   const double* weights, int i1, int i2);
// Fills centroids and centroid mask (K x F) from the assignment.
using CentroidRoutine = void (*)(int K, int N, int F, double** data, ClusterMask** mask,
                                 const int* assignment, double** centroids,
                                 ClusterMask** centroidMask);

// Times found 0 and nothing written when N < K or K < 1.
void kMeansCluster(int K, int N, int F, double** data, ClusterMask** mask, const double* weights,
                   int passes, char method, char distance, int* assignment, double** centroids,
                   double& totalDistance, int& timesFound);
void kMeansIterate(int K, int N, int F, double** data, ClusterMask** mask, const double* weights,
                   CentroidRoutine centroidRoutine, DistanceRoutine distanceRoutine,
                   int* assignment, double** centroids, ClusterMask** centroidMask);
void randomInitialAssignment(int K, int N, int* assignment);
void setRandomAssignmentClusterCount(int count);
int randomAssignmentClusterCount();

void computeClusterMeans(int K, int N, int F, double** data, ClusterMask** mask,
                         const int* assignment, double** centroids, ClusterMask** centroidMask);
void computeClusterMedians(int K, int N, int F, double** data, ClusterMask** mask,
                           const int* assignment, double** centroids, ClusterMask** centroidMask);
// The values are left reordered.
double computeMedian(int n, double* values);
void computeRanks(int n, const double* values, double* ranks);

// Letters e, h, b, c, a, u, x, s, k; any other letter gives Euclidean.
void selectDistanceMetric(char letter, DistanceRoutine& routine);
double euclideanDistance(int F, double** data1, double** data2, ClusterMask** mask1,
                         ClusterMask** mask2, const double* weights, int i1, int i2);
double harmonicDistance(int F, double** data1, double** data2, ClusterMask** mask1,
                        ClusterMask** mask2, const double* weights, int i1, int i2);
double cityBlockDistance(int F, double** data1, double** data2, ClusterMask** mask1,
                         ClusterMask** mask2, const double* weights, int i1, int i2);
double pearsonDistance(int F, double** data1, double** data2, ClusterMask** mask1,
                       ClusterMask** mask2, const double* weights, int i1, int i2);
double absolutePearsonDistance(int F, double** data1, double** data2, ClusterMask** mask1,
                               ClusterMask** mask2, const double* weights, int i1, int i2);
double uncenteredDistance(int F, double** data1, double** data2, ClusterMask** mask1,
                          ClusterMask** mask2, const double* weights, int i1, int i2);
double absoluteUncenteredDistance(int F, double** data1, double** data2, ClusterMask** mask1,
                                  ClusterMask** mask2, const double* weights, int i1, int i2);
double spearmanDistance(int F, double** data1, double** data2, ClusterMask** mask1,
                        ClusterMask** mask2, const double* weights, int i1, int i2);
double kendallDistance(int F, double** data1, double** data2, ClusterMask** mask1,
                       ClusterMask** mask2, const double* weights, int i1, int i2);
// The correlation measures (c, a, u, x) with their rounding, for the routine
// of one of them; null for every other routine. Under a correlation, items
// of one shape lie equally far from every centroid of one shape, and only
// rounding tells those distances apart: an item moves only for a centroid
// closer by more than the rounding of both distances.
BoundedDistanceRoutine boundedDistanceOf(DistanceRoutine routine);

// 1-based positions 1..n of the array swapped with ignuin(i, n) draws.
void randomPermutation(int* array, int n);
// A uniform int in low .. high; bad bounds end the process with status 1.
int ignuin(int low, int high);
// Where the generator's seed comes from: the calendar time in seconds,
// unless a test has put another source in.
using ClusterSeedSource = unsigned (*)();
void setClusterSeedSource(ClusterSeedSource source);  // null: the clock again
void seedClusterGenerator();

void showClusterProgress(int maximum);
void hideClusterProgress();
