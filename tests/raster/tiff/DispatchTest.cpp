// The controller's layout dispatch: what each layout it cannot read says,
// damaged files refused without a crash, and the header preview.
#include <gtest/gtest.h>

#include <functional>

#include "DecodedSamples.h"
#include "TiffFixtures.h"
#include "app/MainWindow.h"
#include "raster/tiff/GeotiffFileController.h"
#include "support/Harness.h"

namespace {

// These texts are compared literally. The notSupported line is looked for in the log, the other
// three among the messages shown to the user.
const char* const notAcceptable = "Not an acceptable .tiff file.";
const char* const notSupported = "This tiff file is not a type that TESSAVIR currently supports.";
const char* const digitalGlobe = "This Digital Globe file format and band combination not currently supported.";
const char* const noBaseName = "No output file name was given: nothing was written.";

// Reduces the messages to their texts, so that comparing two vectors checks number, order and
// wording at once.
std::vector<std::string> texts(const std::vector<RecordedMessage>& messages) {
  std::vector<std::string> out;
  for (const auto& m : messages) out.push_back(m.text);
  return out;
}

// The last lines of the log, for failure messages.
std::string tail(const Harness& h) {
  const auto log = h.log();
  std::string out;
  // The size test comes before the subtraction because size_t is unsigned: with five lines, 5 - 8
  // would wrap to a huge index and nothing would be printed.
  for (size_t i = log.size() > 8 ? log.size() - 8 : 0; i < log.size(); ++i) out += "[" + log[i] + "]\n";
  return out;
}

// The first directory's offset, from the header bytes libtiff wrote.
uint32_t readWithLibTiffOffset(const std::string& path) {
  const auto b = readBytes(path);
  return b[0] == 'M' ? uint32_t(b[4]) << 24 | uint32_t(b[5]) << 16 | uint32_t(b[6]) << 8 | b[7]
                     : uint32_t(b[7]) << 24 | uint32_t(b[6]) << 16 | uint32_t(b[5]) << 8 | b[4];
}

// The one-SHORT entries of a 7 x 5 8-bit gray image, Compression 1 when asked.
RawTiff gray7x5(bool bigEndian, bool compression = false) {
  RawTiff r = rawWithShorts(bigEndian, {{256, 7}, {257, 5}, {258, 8}});
  // Compression goes in between 258 and 262, which keeps the ascending tag order TIFF asks for.
  if (compression) r.addShort(259, 1);
  r.addShort(262, 1);
  return r;
}

}  // namespace

// Each case writes its layout to the same path, opens it with its own flag and display depth, and
// compares what was said. Some of the layouts are read without any message and are listed for
// their log lines.
TEST(Dispatch, LayoutsOutsideTheTables) {
  Harness h;
  // The messages must match exactly, so an empty list demands that none was shown. The lines only
  // have to occur somewhere in the log, so an empty list there checks nothing.
  struct Case {
    const char* name;
    std::function<void(const std::string&)> write;
    unsigned char flag;
    int displayBits;
    std::vector<std::string> messages;
    std::vector<std::string> lines;
  };
  // The inner lambda copies the spec, because it is called long after the parameter of the outer
  // one is gone.
  auto lib = [](TiffSpec s) { return [s](const std::string& p) { writeWithLibTiff(p, s); }; };
  // Display bits matter for the 16-bit file of five samples: 12 ends in "Illegal bit count", while
  // 8 gets as far as asking for an output name.
  const Case cases[] = {
      {"LZW", lib({.compression = 5}), 1, 8, {notAcceptable}, {notSupported, tagLine(" Compression is:", 5)}},
      {"BigTIFF", lib({.bigTiff = true}), 1, 8, {}, {"File Read Error.  Not a .tif file."}},
      {"BMP", [](const std::string& p) { writeBytes(p, {'B', 'M', 0x3a, 0, 0, 0, 0, 0, 0, 0}); }, 0, 8, {},
       {"File Read Error.  Not a .tif file."}},
      {"II chunky RGB of 4 samples shown", lib({.samples = 4, .photometric = 2}), 0, 8, {digitalGlobe},
       {"Generating RGB image."}},
      {"II tiled RGB",
       lib({.width = 16, .height = 16, .samples = 3, .photometric = 2, .tileWidth = 16, .tileLength = 16}), 1, 8,
       {notAcceptable}, {notSupported}},
      {"MM palette", lib({.photometric = 3, .bigEndian = true}), 1, 8, {notAcceptable}, {notSupported}},
      {"II five samples 16-bit, 12 display bits", lib({.samples = 5, .bits = 16}), 1, 12, {"Illegal bit count"}, {}},
      {"II five samples 16-bit to 8 bits, no base name", lib({.samples = 5, .bits = 16}), 1, 8,
       {noBaseName}, {}},
      {"II gray of 3 samples in strips", lib({.samples = 3}), 1, 8, {notAcceptable},
       {"A stripped gray file of 3 samples per pixel cannot be read.", notSupported}},
      {"16-bit gray", lib({.bits = 16}), 1, 8, {}, {" MaxSampleValue is: " + std::to_string(samplePattern16(4, 6, 0))}},
      {"32-bit gray", lib({.bits = 32}), 1, 8, {}, {"32-bit elevation file"}},
      {"MM tiled planar RGB 16-bit read",
       lib({.width = 16, .height = 16, .samples = 3, .bits = 16, .photometric = 2, .planar = 2, .tileWidth = 16,
            .tileLength = 16, .bigEndian = true}),
       1, 8, {}, {"Reading red band.", "Reading blue band."}},
      {"MM chunky RGB of 2 samples read", lib({.samples = 2, .photometric = 2, .bigEndian = true}), 1, 8,
       {notAcceptable},
       {"A colour file of fewer than three samples per pixel cannot be read into bands.", notSupported}},
      {"II planar RGB 16-bit read", lib({.samples = 3, .bits = 16, .photometric = 2, .planar = 2}), 1, 8, {},
       {"Reading red band.", "Reading blue band."}},
      {"MM planar 8-band split, no base name",
       lib({.samples = 8, .photometric = 2, .planar = 2, .bigEndian = true}), 0, 8, {noBaseName}, {}},
      {"II chunky 16-bit RGB of 3 samples shown", lib({.samples = 3, .bits = 16, .photometric = 2}), 0, 8,
       {digitalGlobe}, {}},
  };
  const std::string path = h.tempPath("layout.tif");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.write(path);
    // Log and messages are emptied per case, otherwise a line left by an earlier layout could
    // satisfy a later one.
    MainWindow->Memo1->Clear();
    h.messages.clear();
    // Opened is built by hand because the display bits must be set before the file is opened. Its
    // destructor still frees the arrays of the layouts that do get read.
    Opened o;
    o.c->setDisplayBits(c.displayBits);
    o.c->openTiffFile(path.c_str(), c.flag);
    EXPECT_EQ(texts(h.messages), c.messages);
    for (const std::string& line : c.lines) EXPECT_TRUE(h.logContains(line)) << "[" << line << "]";
    // Header and strip reader must be gone after the call whether the layout was read or refused.
    EXPECT_EQ(o.c->tiffHeader, nullptr);
    EXPECT_EQ(o.c->stripReader, nullptr);
  }
}

// Each case breaks one rule of the format, and the log has to name that rule. Reading into arrays
// and showing in a window must refuse the file alike, with a single message and no array left
// behind.
TEST(Dispatch, DamagedFilesAreRefused) {
  Harness h;
  struct Case {
    const char* name;
    // A function and not the bytes themselves, so that each file is built only when its case runs.
    std::function<std::vector<uint8_t>()> bytes;
    std::string reason;
  };
  const Case cases[] = {
      {"truncated file",
       [&] {
         // The cut leaves the first half of the file, whose header still points to a directory in
         // the lost half.
         writeWithLibTiff(h.tempPath("whole.tif"), {.width = 64, .height = 64});
         auto b = readBytes(h.tempPath("whole.tif"));
         b.resize(b.size() / 2);
         return b;
       },
       "The directory lies beyond the end of the file."},
      {"strip beyond the end",
       [] {
         RawTiff r = gray7x5(false, true);
         r.addLong(273, 8);
         r.addShort(278, 5);
         // A 7 x 5 image needs 35 bytes; this count would take the strip from offset 8 to 35008.
         r.addLong(279, 35000);
         return r.bytes();
       },
       "Strip data lies beyond the end of the file."},
      {"fewer byte counts than offsets",
       [] {
         RawTiff r = gray7x5(true);
         r.addLongs(273, {8, 8, 8});
         r.addShort(278, 2);
         // Five rows at two per strip need three strips, and there are three offsets but only two
         // counts.
         r.addLongs(279, {14, 14});
         return r.bytes();
       },
       "The file has fewer StripByteCounts than StripOffsets."},
      {"TileWidth without TileLength",
       [] {
         RawTiff r = gray7x5(false);
         r.addShort(322, 16);
         r.addLong(324, 8);
         r.addLong(325, 16);
         return r.bytes();
       },
       "The file has TileWidth without TileLength."},
      {"offsets list beyond the end",
       [] {
         RawTiff r = gray7x5(false);
         // Five LONGs do not fit the entry's four value bytes, so the last argument is the place
         // of the list, far past the end.
         r.addEntry(273, 4, 5, 1000000);
         r.addShort(278, 1);
         r.addEntry(279, 4, 5, 8);
         return r.bytes();
       },
       "The StripOffsets list lies beyond the end of the file."},
      {"huge counts",
       [] {
         RawTiff r = gray7x5(false);
         // At four bytes each, 0x40000000 offsets take 2^32 bytes, which is 0 in 32-bit
         // arithmetic: a size computed that way would seem to fit.
         r.addEntry(273, 4, 0x40000000u, 8);
         r.addShort(278, 1);
         r.addEntry(279, 4, 0x40000000u, 8);
         return r.bytes();
       },
       "The StripOffsets list lies beyond the end of the file."},
      {"image larger than the file",
       [] { return rawOneStripGray(false, 60000, 60000, std::vector<uint8_t>(64, 1)).bytes(); },
       "The image needs more bytes than the file holds."},
      {"no width",
       [] {
         RawTiff r = rawWithShorts(false, {{257, 5}, {258, 8}, {262, 1}});
         r.addLong(273, 8);
         r.addLong(279, 1);
         return r.bytes();
       },
       "The image has no width or no length."},
      {"fewer tiles than the image needs",
       [] {
         // 40 x 20 pixels in tiles of 16 need three across and two down, six tiles of 256 bytes.
         // The 2048 data bytes would hold them, but just one offset and one count are listed.
         RawTiff r = rawWithShorts(true, {{256, 40}, {257, 20}, {258, 8}, {259, 1}, {262, 1}, {322, 16}, {323, 16}});
         r.addLong(324, r.addData(std::vector<uint8_t>(2048, 3)));
         r.addLong(325, 256);
         return r.bytes();
       },
       "The file has fewer tiles than its size needs."},
      {"BitsPerSample list beyond the end",
       [] {
         RawTiff r = rawWithShorts(false, {{256, 7}, {257, 5}});
         // Three SHORTs take six bytes, too many for the entry itself, so 5000 is the offset of
         // the list.
         r.addEntry(258, 3, 3, 5000);
         r.addShort(262, 1);
         return r.bytes();
       },
       "The BitsPerSample list lies beyond the end of the file."},
      {"GeoKey directory of 101 keys",
       [] {
         RawTiff r = gray7x5(false);
         r.addLong(273, 8);
         r.addLong(279, 35);
         // Four shorts of header and four for each of 101 keys. They are all zero, the header's
         // own key count too, so the refusal has to come from the length of the entry.
         r.addShorts(34735, std::vector<uint16_t>(4 * 102, 0));
         return r.bytes();
       },
       "The GeoKey directory holds more than 100 keys."},
      {"no strips",
       [] {
         RawTiff r = gray7x5(false);
         r.addShort(278, 2);
         // The counts add up to the 35 bytes of the image; what the file lacks is tag 273.
         r.addLongs(279, {14, 14, 7});
         return r.bytes();
       },
       "The file has no StripOffsets."},
  };
  const std::string path = h.tempPath("damaged.tif");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(path, c.bytes());
    for (unsigned char flag : {1, 0}) {
      MainWindow->Memo1->Clear();
      h.messages.clear();
      GEOTIFF_FILE_CONTROLLER controller;
      controller.openTiffFile(path.c_str(), flag);
      EXPECT_EQ(texts(h.messages), std::vector<std::string>{notAcceptable});
      EXPECT_TRUE(h.logContains(c.reason)) << tail(h);
      EXPECT_TRUE(h.logContains(notSupported));
      EXPECT_EQ(controller.imageArray, nullptr);
      EXPECT_EQ(controller.band1Array, nullptr);
    }
  }
}

// A preview leaves the tag values in the controller's members, where the getters find them after
// the header object is released. The second half reuses the same controller on a file of another
// format to show what stays.
TEST(Dispatch, HeaderPreview) {
  Harness h;
  const std::string path = h.tempPath("preview.tif");
  writeWithLibTiff(path, {.width = 11,
                          .height = 6,
                          .samples = 3,
                          .photometric = 2,
                          .planar = 2,
                          .bigEndian = true,
                          .geo = {.pixelScale = {30, 30, 0},
                                  .tiepoints = {0, 0, 0, 500000, 4000000, 0},
                                  .keyDirectory = projectedKeys(32633)}});
  MainWindow->Memo1->Clear();
  h.messages.clear();
  GEOTIFF_FILE_CONTROLLER c;
  c.previewTiffHeader(path.c_str(), 1);
  EXPECT_EQ(c.isBigEndian(), 1);
  EXPECT_EQ(c.getSamplesPerPixel(), 3);
  EXPECT_EQ(c.getModelType(), 1);
  EXPECT_EQ(c.getColumns(), 11);
  EXPECT_EQ(c.getRows(), 6);
  EXPECT_EQ(c.getPlanarConfiguration(), 2);
  EXPECT_EQ(c.getPhotometric(), 2);
  EXPECT_EQ(c.getBitsPerSample(), 8);
  // One BitsPerSample entry for each of the three samples.
  EXPECT_EQ(c.getBitsPerSampleCount(), 3);
  EXPECT_EQ(c.getCompression(), 1);
  EXPECT_EQ(c.getTileWidth(), 0);
  EXPECT_EQ(c.getInitialConstant(), 256000);
  EXPECT_EQ(c.tiffHeader, nullptr);
  const auto log = h.logFrom("Previewing the TIFF header data to enable menu the proper menu selections");
  // Guards the fixed indexes below and the size - 2, which would wrap on a shorter list.
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[1], " ");
  EXPECT_EQ(log[2], " idf_offset is:" + std::string(32, ' ') + std::to_string(readWithLibTiffOffset(path)));
  EXPECT_EQ(log[log.size() - 2], "End TIFF header preview");
  EXPECT_TRUE(h.messages.empty());

  // The first two bytes are neither II nor MM, so byteOrder becomes 0 and the preview ends with a
  // message.
  writeBytes(path, {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0});
  MainWindow->Memo1->Clear();
  h.messages.clear();
  c.previewTiffHeader(path.c_str(), 1);
  EXPECT_EQ(c.byteOrder, 0);
  EXPECT_EQ(c.getColumns(), 11);  // the members keep the earlier file's values
  EXPECT_TRUE(h.logContains("File Read Error.  Not a .tif file."));
  EXPECT_EQ(texts(h.messages), std::vector<std::string>{"Failed to handle TIFF file successfully."});
}
