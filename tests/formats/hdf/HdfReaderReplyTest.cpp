// What the program makes of the HDF reader's answers: every record is
// checked against the request, and a reply that does not fit it, or a
// reader that did not end well, gives no band and a log line saying why.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <functional>

#include "formats/hdf/HdfFileController.h"
#include "formats/hdf/HdfFixtures.h"
#include "formats/hdf/HdfReaderClient.h"
#include "formats/hdf/reader/HdfReaderReply.h"
#include "session/AllocationManager.h"
#include "support/Harness.h"

namespace {

using Reply = std::function<void(hdfreply::Writer&)>;

// A default ChildEnding with only its kind and code replaced, so that a table row can give its
// ending in one expression.
ChildEnding ended(ChildEnding::Kind kind, int code) {
  ChildEnding ending;
  ending.kind = kind;
  ending.code = code;
  return ending;
}

// The reader stands in: the reply's bytes, then `more`, in pieces of 3,
// then the ending.
void answerWith(const Reply& reply, ChildEnding ending, ModisSetRequest* asked = nullptr,
                const std::string& more = "") {
  // Captures by value, because the client calls this after answerWith has returned and its
  // arguments are gone. Only `asked` stays a pointer, so the request it points to must outlive the
  // read.
  setHdfReaderTransport([=](const ModisSetRequest& request, const HdfReaderLimits&,
                            const std::function<bool(const char*, size_t)>& take) {
    if (asked) *asked = request;
    std::vector<char> bytes;
    hdfreply::Writer writer([&](const void* data, size_t count) {
      bytes.insert(bytes.end(), static_cast<const char*>(data),
                   static_cast<const char*>(data) + count);
      return true;
    });
    reply(writer);
    bytes.insert(bytes.end(), more.begin(), more.end());
    // Pieces of 3 split the fields of a record between calls, so the client has to hold an
    // unfinished record until the rest arrives. The last piece may be shorter: 8 bytes go over as
    // 3, 3 and 2. When take returns false the rest is not sent and the ending is `stopped`,
    // whatever ending the test asked for.
    for (size_t at = 0; at < bytes.size(); at += 3)
      if (!take(bytes.data() + at, std::min<size_t>(3, bytes.size() - at)))
        return ended(ChildEnding::stopped, 0);
    return ending;
  });
}

struct TransportReset {
  ~TransportReset() {
    setHdfReaderTransport(nullptr);
    overrideHdfReaderLimits(nullptr);
  }
};

// A 500 m product the structure check passes; band 1 is data set 1.
std::string smallProduct(const Harness& h) {
  const std::string path = h.tempPath("MOD09A1.A2010001.h08v05.hdf");
  writeSdFile(path, {{SdDataSet::int16, 8, 8, [](int, int) { return 1; }},
                     {SdDataSet::int16, 8, 8, [](int, int) { return 2; }}});
  return path;
}

}  // namespace

TEST(HdfReaderReply, AWholeReplyGivesTheBandAndTheLogLines) {
  Harness h;
  TransportReset reset;
  const std::string path = smallProduct(h);
  // The marked samples are the fill value, its nearest neighbour, which must survive, and the very
  // last one, which shows that the whole reply was taken.
  std::vector<int16_t> samples(2400 * 2400, 9);
  samples[0] = -28672;
  samples[1] = -28671;
  samples.back() = 1234;
  ModisSetRequest asked;
  answerWith(
      [&](hdfreply::Writer& w) {
        // Band 1 is set index 1, so exactly one set, index 0, is passed over before the
        // dimensions. The 5 and the 7 are the reference numbers the log lines repeat.
        w.passedSet(5);
        w.setDimensions(2, 2400, 2400, hdfreply::int16NumberType);
        w.setSamples(7, samples.data(), int64_t(samples.size()));
        w.ended(hdfreply::done);
      },
      ended(ChildEnding::exited, 0), &asked);
  h.messages.clear();
  HDF_FILE_CONTROLLER controller;
  int rows = 0, columns = 0;
  int16_t** band = controller.readMod09a1BandNumber(path, &rows, &columns, 1);
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(asked.fileName, path);
  EXPECT_EQ(asked.setIndex, 1);
  EXPECT_EQ(asked.expectedSize, 2400);
  EXPECT_EQ(rows, 2400);
  EXPECT_EQ(columns, 2400);
  // The fill value -28672 comes back as 0, while -28671 is kept as it is.
  EXPECT_EQ(band[0][0], 0);
  EXPECT_EQ(band[0][1], -28671);
  // Row 1 starts at sample 2400 of the flat reply, and the last place is 2399 * 2400 + 2399 =
  // 5,759,999, so these two catch a wrong split into rows.
  EXPECT_EQ(band[1][0], 9);
  EXPECT_EQ(band[2399][2399], 1234);
  EXPECT_EQ(h.logFrom("SD Reference number is:  5"),
            (std::vector<std::string>{"SD Reference number is:  5", "Dimensions are:  2400  2400",
                                      "SD Reference number is:  7", "Generating MODIS I16 array.",
                                      " "}));
  EXPECT_TRUE(h.messages.empty());
  AllocationManager().freeInt16Rows(band, rows);
}

TEST(HdfReaderReply, AReplyThatDoesNotFitOrABadEndingGivesNoBand) {
  Harness h;
  TransportReset reset;
  const std::string path = smallProduct(h);
  const int16_t few[4] = {};
  const std::vector<int16_t> small(64, 3);
  const auto dims = [](hdfreply::Writer& w, int size) {
    w.setDimensions(2, size, size, hdfreply::int16NumberType);
  };
  const ChildEnding exitedWell = ended(ChildEnding::exited, 0);
  // One row for each fault. `log` is the text expected in the log, and `more` holds raw bytes sent
  // after the reply, for a record that the Writer has no call for.
  struct Case {
    const char* what;
    Reply reply;
    ChildEnding ending;
    std::string log;
    std::string more = "";
  };
  const std::string refused = "The HDF reader's reply was refused: ";
  const Case cases[] = {
      {"too few samples",
       [&](hdfreply::Writer& w) {
         w.passedSet(5);
         dims(w, 2400);
         w.setSamples(7, few, 4);
         // 4 samples against the 2400 * 2400 = 5,760,000 that the dimensions announce.
         w.ended(hdfreply::done);
       },
       exitedWell, refused + "4 samples for a data set of 2400 x 2400."},
      {"samples of a set of another size",
       [&](hdfreply::Writer& w) {
         w.passedSet(5);
         dims(w, 8);
         // 64 samples do fit 8 x 8, so the count agrees with the reply's own dimensions; it is the
         // size that differs from the 2400 asked for.
         w.setSamples(7, small.data(), 64);
       },
       exitedWell, refused + "samples of a data set not asked for."},
      {"samples before dimensions",
       [&](hdfreply::Writer& w) {
         w.passedSet(5);
         w.setSamples(7, few, 4);
       },
       exitedWell, refused + "samples of a data set not asked for."},
      {"more sets passed over than asked",
       [](hdfreply::Writer& w) {
         // The request is for set index 1, which leaves room for one set passed over; the second
         // is one too many.
         w.passedSet(5);
         w.passedSet(6);
       },
       exitedWell, refused + "more data sets passed over than asked."},
      {"dimensions before the sets passed over",
       [&](hdfreply::Writer& w) { dims(w, 2400); }, exitedWell,
       refused + "dimensions out of order."},
      {"done without samples",
       [&](hdfreply::Writer& w) {
         w.passedSet(5);
         dims(w, 2400);
         w.ended(hdfreply::done);
       },
       exitedWell, refused + "an ending that does not match its records."},
      {"bytes after the end",
       [&](hdfreply::Writer& w) {
         w.passedSet(5);
         // A failed ending after one set passed over is in order by itself, as the exit code case
         // shows, so the refusal is due to the record behind it.
         w.ended(hdfreply::failed);
         w.passedSet(6);
       },
       exitedWell, refused + "bytes after its last record."},
      {"an unknown ending", [](hdfreply::Writer& w) { w.ended(hdfreply::Ending(7)); }, exitedWell,
       refused + "an ending that does not match its records."},
      {"an unknown record", [](hdfreply::Writer& w) { w.passedSet(5); }, exitedWell,
       refused + "an unknown record.", "X"},
      {"no end", [](hdfreply::Writer& w) { w.passedSet(5); }, exitedWell,
       "The HDF reader's reply ended early."},
      {"an exit code",
       [](hdfreply::Writer& w) {
         w.passedSet(5);
         // The records are complete here, yet the log must name the exit code: a bad ending of the
         // process outranks what the reply says.
         w.ended(hdfreply::failed);
       },
       ended(ChildEnding::exited, 3), "The HDF reader ended with exit code 3."},
      {"a signal", [](hdfreply::Writer& w) { w.passedSet(5); },
       ended(ChildEnding::signalled, SIGSEGV),
       "The HDF reader died by signal 11 (Segmentation fault)."},
      {"the CPU limit", [](hdfreply::Writer&) {}, ended(ChildEnding::signalled, SIGXCPU),
       "The HDF reader was stopped at its CPU time limit (2 s)."},
      {"the wall-time limit", [](hdfreply::Writer&) {}, ended(ChildEnding::timedOut, 0),
       "The HDF reader was stopped at its time limit (3 s)."},
      {"the memory limit",
       [&](hdfreply::Writer& w) {
         w.passedSet(5);
         dims(w, 2400);
         // The process exits with 0, so only this record tells the client that memory ran out.
         w.ended(hdfreply::outOfMemory);
       },
       exitedWell, "The HDF reader was stopped at its memory limit (64 MB)."},
      {"no reader", [](hdfreply::Writer&) {}, ChildEnding{},
       "The HDF reader (tessavir-hdf-reader) could not be started."},
  };
  // 64 << 20 is 67,108,864 bytes, logged as 64 MB. The CPU and wall times differ, 2 s and 3 s, so
  // that a message quoting the wrong one fails.
  const HdfReaderLimits limits{int64_t(64) << 20, 2, 3};
  overrideHdfReaderLimits(&limits);
  for (const Case& c : cases) {
    answerWith(c.reply, c.ending, nullptr, c.more);
    h.messages.clear();
    HDF_FILE_CONTROLLER controller;
    // Start at 1, so that the zeros expected below prove that the failed read set them.
    int rows = 1, columns = 1;
    EXPECT_EQ(controller.readMod09a1BandNumber(path, &rows, &columns, 1), nullptr) << c.what;
    EXPECT_EQ(rows, 0) << c.what;
    EXPECT_EQ(columns, 0) << c.what;
    EXPECT_TRUE(h.logContains(c.log)) << c.what << ": " << c.log;
    // The user gets one general message whatever the fault, and the reason goes to the log alone.
    // ASSERT, because the next line indexes the first message.
    ASSERT_EQ(h.messages.size(), 1u) << c.what;
    EXPECT_EQ(h.messages[0].text, "Error reading data file.") << c.what;
  }
}
