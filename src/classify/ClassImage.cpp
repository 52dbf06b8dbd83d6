// The k-means classifications of graphicsProcessor: the pixels of 3 to 9
// bands clustered, and each pixel drawn in the mean colour of its class.
// One procedure; the named methods only give it their band count, sample
// width, release callback and plane mapping.
#include <array>
#include <climits>
#include <cstdint>
#include <new>
#include <vector>

#include "classify/ClusterRun.h"
#include "classify/KMeansLibrary.h"
#include "classify/PixelItems.h"
#include "imageops/GraphicsProcessor.h"
#include "platform/SystemHooks.h"
#include "platform/TextConversions.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"
#include "session/Session.h"
#include "vcl/Application.h"

namespace {

// How a class mean becomes a plane byte: truncated (8-bit bands), or scaled
// from the smallest to the largest mean over the image (16-bit bands).
enum class PlaneMapping { truncated, scaled };

using ReleaseCallback = void (Session::*)();

// The working tables, freed through the processor's allocator whatever
// way the classification ends.
struct WorkingTables {
  graphicsProcessor& processor;
  // Row count of both tables, needed again to free them, so it is set before they are allocated.
  int clusters = 0;
  double** centroids = nullptr;
  ClusterMask** centroidMask = nullptr;

  // Gives the processor a fresh AllocationManager for one step, then deletes it and nulls the
  // pointer even if the step throws. Calls must not nest: the inner one would replace the outer
  // one's manager and leave the pointer null. What a step allocates outlives its manager and is
  // freed later through another.
  template <class Step>
  auto withAllocator(Step step) {
    processor.allocator = new AllocationManager;
    struct Clear {
      AllocationManager*& allocator;
      ~Clear() {
        delete allocator;
        allocator = nullptr;
      }
    } clear{processor.allocator};
    return step(*processor.allocator);
  }
  // Either table may still be null, when K was refused or an allocation gave nothing, so each is
  // tested on its own.
  ~WorkingTables() {
    withAllocator([this](AllocationManager& a) {
      if (centroids) a.freeDoubleRows(centroids, clusters);
      if (centroidMask) a.freeInt32Rows(centroidMask, clusters);
    });
  }
};

// The band buffers released once, on whatever way the classification ends
// after it has started on the pixels.
struct BandRelease {
  ReleaseCallback release;
  // Lets the early explicit call and the destructor both run while the session's callback is
  // called only once.
  bool done = false;
  void operator()() {
    if (!done) (session().*release)();
    done = true;
  }
  ~BandRelease() { (*this)(); }
};

// Label holds a cluster number: a byte while the clusters allow it.
template <class Label, class Sample, size_t N>
void classifyWithLabels(graphicsProcessor& processor, const std::array<Sample**, N>& bands, int rows,
                    int columns, int K, char distance, char method, int passes,
                    ReleaseCallback release, PlaneMapping mapping) {
  Feedback& out = feedback();
  // The product fits an int because classifyKMeans has already turned larger images away.
  const int P = rows * columns;
  const int F = int(N);
  // The clustering sees a table with one row per pixel and one column per band: a 100 by 200 image
  // of 3 bands logs 20000 and 3.
  out.log("nrows is:  " + IntToStr(P));
  out.log("ncols is:  " + IntToStr(F));
  // Declared outside the try block, so the tables are still there while an exception is handled
  // and are freed after it.
  WorkingTables t{processor};
  try {
    // The clustering reads the pixels where they are, and the bands are
    // released as soon as it is done with them: no expanded copy is made.
    PixelItems<Sample, N> items{bands, rows, columns, distance, method == 'm'};
    BandRelease releaseBands{release};
    // Has to precede the cluster call, which is passed randomAssignmentClusterCount.
    setRandomAssignmentClusterCount(K);
    std::vector<Label> assignment(static_cast<size_t>(P), 0);
    // No centroid table for a clustering that cannot be done.
    const bool clusterable = K >= 1 && K <= P;
    // With K below 1 or above the pixel count, both tables stay null and the cluster call below
    // gets a null centroid table.
    if (clusterable) {
      t.clusters = K;
      t.withAllocator([&](AllocationManager& a) {
        t.centroids = a.allocateDoubleRows(nullptr, K, F);
        if (t.centroids) t.centroidMask = a.allocateInt32Rows(nullptr, K, F);
      });
      // Leaving here still releases the bands, through the destructor of releaseBands.
      if (!t.centroids) return;
    }
    out.logLines({" ", "Computing classification", "This will run until k-cluster converges...",
                  "  "});
    double total = 0;
    int found = 0;
    cluster_run::cluster(items, K, randomAssignmentClusterCount(), passes, assignment.data(), t.centroids, total,
                         found);
    if (found == 0) {
      releaseBands();
      // Nothing was clustered: no sum of distances, no planes.
      out.log("Solution found with 0 replicates");
      // Only too many clusters gets this message; other runs without a solution end with the log
      // line alone.
      if (K > P) Refuse("Fewer pixels than clusters.  Choose fewer clusters.");
      return;
    }
    // Must come before the release, because items reads the pixels from the band buffers
    // themselves.
    items.means(K, assignment.data(), t.centroids, t.centroidMask);
    // Released here rather than at the end, so the bands are gone before the three output planes
    // are allocated.
    releaseBands();
    out.logLines({"Solution found with " + IntToStr(found) + " replicates",
                  "Sum of distances is " + FloatToStr(total), " "});
    beep();
    out.logLines({"Pixel cluster centroids:", " "});
    for (int k = 0; k < K; ++k) {
      out.log("Cluster" + IntToStr(k));
      // The log shows the mean without its fraction, 87.6 as 87, while the planes below are
      // computed from the full value.
      for (int b = 0; b < F; ++b) out.log(IntToStr(static_cast<long long>(t.centroids[k][b])));
      out.log(" ");
    }

    unsigned char** planes[3];
    t.withAllocator([&](AllocationManager& a) {
      for (unsigned char**& plane : planes) plane = a.allocateByteRows(nullptr, rows, columns);
    });
    // The starting values lie outside or at the edge of what 16-bit samples can average, 0 to
    // 65535, so the first pixel's mean always replaces low.
    double low[3] = {1000000, 1000000, 1000000}, high[3] = {0, 0, 0};
    if (mapping == PlaneMapping::scaled) {
      // The range is taken over the pixels' labels, not over the centroid table, so a class
      // without pixels cannot widen it.
      for (int p = 0; p < P; ++p)
        for (int d = 0; d < 3; ++d) {
          const double m = t.centroids[assignment[p]][d];
          if (m > high[d]) high[d] = m;
          if (m < low[d]) low[d] = m;
        }
      for (int d = 0; d < 3; ++d)
        out.log("Cluster " + IntToStr(d) + " max value is:  " + FloatToStr(high[d]));
      for (int d = 0; d < 3; ++d)
        out.log("Cluster " + IntToStr(d) + " min value is:  " + FloatToStr(low[d]));
      out.log("  ");
    }
    // Label p belongs to row r and column c with p = r * columns + c, so PixelItems must number
    // the pixels row by row as well. Only the first three components of a mean are drawn, however
    // many bands were clustered.
    for (int r = 0, p = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c, ++p)
        for (int d = 0; d < 3; ++d) {
          const double m = t.centroids[assignment[p]][d];
          long double byte = m;
          // A component equal over the whole image has no range: 0.
          if (mapping == PlaneMapping::scaled)
            byte = high[d] > low[d] ? (m - low[d]) / ((long double)high[d] - low[d]) * 255 : 0;
          // The fraction is cut off, not rounded. Scaled, with low 200 and high 1200, a mean of
          // 700 gives 0.5 * 255 = 127.5 and is stored as 127; the smallest mean gives 0 and the
          // largest 255.
          planes[d][r][c] = static_cast<unsigned char>(static_cast<int>(byte));
        }
    // The first band passed in becomes the blue plane, the second green and the third red, so
    // callers choose the colours by argument order.
    processor.classBluePlane = planes[0];
    processor.classGreenPlane = planes[1];
    processor.classRedPlane = planes[2];

    std::vector<int> counts(static_cast<size_t>(K), 0);
    // Each label indexes counts directly and so must be below K.
    for (int p = 0; p < P; ++p) ++counts[assignment[p]];
    for (int k = 0; k < K; ++k) {
      // The division is done in float for 8-bit bands and in double for 16-bit ones, so the logged
      // digits can differ between the two. With 25 of 100 pixels both give 0.25.
      const long double fraction = mapping == PlaneMapping::truncated
                                       ? (long double)(float(counts[k]) / float(P))
                                       : (long double)(double(counts[k]) / double(P));
      out.log("Fraction of total image area of cluster " + IntToStr(k) + " is: " +
              FloatToStr(fraction));
    }
  } catch (...) {
    // Every exception ends here, including a failed allocation of the labels; the bands have been
    // released by then if releaseBands existed.
    Refuse("Processing error.  Memory resources may have been exceeded.");
  }
}

// Checks the image size and picks the label type before any table is made. The sample type and
// band count N are deduced from the array, so a wrapper cannot state them wrongly.
template <class Sample, size_t N>
void classifyKMeans(graphicsProcessor& processor, const std::array<Sample**, N>& bands, int rows,
                    int columns, int K, char distance, char method, int passes,
                    ReleaseCallback release, PlaneMapping mapping) {
  // The pixel index is an int: larger images are refused like a failed allocation.
  const long long pixels = static_cast<long long>(rows) * columns;
  // The product is formed in long long so that it cannot wrap before the test: 50000 by 50000 is
  // 2500000000, above the int limit of 2147483647.
  if (rows < 0 || columns < 0 || pixels > INT_MAX) {
    Refuse("Processing error.  Memory resources may have been exceeded.");
    return;
  }
  // 256 clusters use labels 0 to 255, which just fit a byte; 257 would need label 256, so int
  // takes over at four times the memory where int has 32 bits.
  if (K <= 256)
    classifyWithLabels<uint8_t>(processor, bands, rows, columns, K, distance, method, passes, release, mapping);
  else
    classifyWithLabels<int>(processor, bands, rows, columns, K, distance, method, passes, release, mapping);
}

}  // namespace

using GP = graphicsProcessor;
using Bytes = unsigned char**;
using Words = uint16_t**;

// The release callback must match the band count and sample width of the wrapper, since the
// compiler accepts any Session method of that signature. Means of 8-bit samples already lie within
// 0 to 255, so truncating is enough.
void GP::classifyKMeans3Band8(Bytes b1, Bytes b2, Bytes b3, int rows, int columns, int K,
                              char distance, char method, int passes) {
  classifyKMeans(*this, std::array{b1, b2, b3}, rows, columns, K, distance, method, passes,
                 &Session::releaseBandBuffers3x8, PlaneMapping::truncated);
}

void GP::classifyKMeans4Band8(Bytes b1, Bytes b2, Bytes b3, Bytes b4, int rows, int columns,
                              int K, char distance, char method, int passes) {
  classifyKMeans(*this, std::array{b1, b2, b3, b4}, rows, columns, K, distance, method, passes,
                 &Session::releaseBandBuffers4x8, PlaneMapping::truncated);
}

void GP::classifyKMeans6Band8(Bytes b1, Bytes b2, Bytes b3, Bytes b4, Bytes b5, Bytes b6,
                              int rows, int columns, int K, char distance, char method,
                              int passes) {
  classifyKMeans(*this, std::array{b1, b2, b3, b4, b5, b6}, rows, columns, K, distance, method,
                 passes, &Session::releaseBandBuffers6x8, PlaneMapping::truncated);
}

// All eight bands decide the classes, but the colours come from b1, b2 and b3 alone.
void GP::classifyKMeans8Band8(Bytes b1, Bytes b2, Bytes b3, Bytes b4, Bytes b5, Bytes b6,
                              Bytes b7, Bytes b8, int rows, int columns, int K, char distance,
                              char method, int passes) {
  classifyKMeans(*this, std::array{b1, b2, b3, b4, b5, b6, b7, b8}, rows, columns, K, distance,
                 method, passes, &Session::releaseBandBuffers8x8, PlaneMapping::truncated);
}

// Means of 16-bit samples can exceed 255, so they are scaled to the image's own range; equal means
// in two images may therefore be drawn differently.
void GP::classifyKMeans3Band16(Words b1, Words b2, Words b3, int rows, int columns, int K,
                               char distance, char method, int passes) {
  classifyKMeans(*this, std::array{b1, b2, b3}, rows, columns, K, distance, method, passes,
                 &Session::releaseBandBuffers3x16, PlaneMapping::scaled);
}

void GP::classifyKMeans6Band16(Words b1, Words b2, Words b3, Words b4, Words b5, Words b6,
                               int rows, int columns, int K, char distance, char method,
                               int passes) {
  classifyKMeans(*this, std::array{b1, b2, b3, b4, b5, b6}, rows, columns, K, distance, method,
                 passes, &Session::releaseBandBuffers6x16, PlaneMapping::scaled);
}

void GP::classifyKMeans8Band16(Words b1, Words b2, Words b3, Words b4, Words b5, Words b6,
                               Words b7, Words b8, int rows, int columns, int K, char distance,
                               char method, int passes) {
  classifyKMeans(*this, std::array{b1, b2, b3, b4, b5, b6, b7, b8}, rows, columns, K, distance,
                 method, passes, &Session::releaseBandBuffers8x16, PlaneMapping::scaled);
}

// The widest case: nine values per pixel and per centroid row, with the drawing still taken from
// the first three.
void GP::classifyKMeans9Band16(Words b1, Words b2, Words b3, Words b4, Words b5, Words b6,
                               Words b7, Words b8, Words b9, int rows, int columns, int K,
                               char distance, char method, int passes) {
  classifyKMeans(*this, std::array{b1, b2, b3, b4, b5, b6, b7, b8, b9}, rows, columns, K,
                 distance, method, passes, &Session::releaseBandBuffers9x16,
                 PlaneMapping::scaled);
}
