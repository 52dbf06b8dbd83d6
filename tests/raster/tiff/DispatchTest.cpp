// The controller's layout dispatch: what each layout it cannot read says,
// damaged files refused without a crash, and the header preview.
#include <gtest/gtest.h>

#include <functional>

#include "TiffFixtures.h"
#include "app/AllocationManager.h"
#include "app/MainWindow.h"
#include "raster/tiff/GeotiffFileController.h"
#include "support/Harness.h"

namespace {

const char* const notAcceptable = "Not an acceptable .tiff file.";
const char* const notSupported = "This tiff file is not a type that TESSAVIR currently supports.";
const char* const digitalGlobe = "This Digital Globe file format and band combination not currently supported.";
const char* const pending = "This TIFF layout cannot be read yet.";

std::vector<std::string> texts(const std::vector<RecordedMessage>& messages) {
  std::vector<std::string> out;
  for (const auto& m : messages) out.push_back(m.text);
  return out;
}

// The last lines of the log, for failure messages.
std::string tail(const Harness& h) {
  const auto log = h.log();
  std::string out;
  for (size_t i = log.size() > 8 ? log.size() - 8 : 0; i < log.size(); ++i) out += "[" + log[i] + "]\n";
  return out;
}

void freeArrays(GEOTIFF_FILE_CONTROLLER& c) {
  AllocationManager m;
  const int rows = c.tileWidth > 0 ? c.tiledRows : c.rows;
  for (unsigned char** a : {c.imageArray, c.band1Array, c.band2Array, c.band3Array, c.band5Array})
    if (a) m.freeByteRows(a, rows);
  if (c.elevationArray) m.freeFloatRows(c.elevationArray, c.rows);
}

// The first directory's offset, from the header bytes libtiff wrote.
uint32_t readWithLibTiffOffset(const std::string& path) {
  const auto b = readBytes(path);
  return b[0] == 'M' ? uint32_t(b[4]) << 24 | uint32_t(b[5]) << 16 | uint32_t(b[6]) << 8 | b[7]
                     : uint32_t(b[7]) << 24 | uint32_t(b[6]) << 16 | uint32_t(b[5]) << 8 | b[4];
}

TiffSpec make(std::function<void(TiffSpec&)> change) {
  TiffSpec s;
  change(s);
  return s;
}

}  // namespace

TEST(Dispatch, LayoutsOutsideTheTables) {
  Harness h;
  struct Case {
    const char* name;
    std::function<void(const std::string&)> write;
    unsigned char flag;
    int displayBits;
    std::vector<std::string> messages;
    std::vector<std::string> lines;
  };
  auto lib = [](TiffSpec s) { return [s](const std::string& p) { writeWithLibTiff(p, s); }; };
  const Case cases[] = {
      {"LZW", lib(make([](TiffSpec& s) { s.compression = 5; })), 1, 8, {notAcceptable},
       {notSupported, tagLine(" Compression is:", 5)}},
      {"BigTIFF", lib(make([](TiffSpec& s) { s.bigTiff = true; })), 1, 8, {},
       {"File Read Error.  Not a .tif file."}},
      {"BMP", [](const std::string& p) { writeBytes(p, {'B', 'M', 0x3a, 0, 0, 0, 0, 0, 0, 0}); }, 0, 8, {},
       {"File Read Error.  Not a .tif file."}},
      {"II chunky RGB of 4 samples shown", lib(make([](TiffSpec& s) { s.samples = 4; s.photometric = 2; })), 0,
       8, {digitalGlobe}, {"Generating RGB image."}},
      {"II tiled RGB", lib(make([](TiffSpec& s) {
         s.samples = 3; s.photometric = 2; s.width = 16; s.height = 16; s.tileWidth = 16; s.tileLength = 16;
       })), 1, 8, {notAcceptable}, {notSupported}},
      {"MM palette", lib(make([](TiffSpec& s) { s.photometric = 3; s.bigEndian = true; })), 1, 8,
       {notAcceptable}, {notSupported}},
      {"II five samples 16-bit, 12 display bits", lib(make([](TiffSpec& s) { s.samples = 5; s.bits = 16; })), 1,
       12, {"Illegal bit count"}, {}},
      {"II five samples 16-bit to 8 bits", lib(make([](TiffSpec& s) { s.samples = 5; s.bits = 16; })), 1, 8,
       {pending}, {"Splitting a 5-band 16-bit file into 8-bit bands is not available yet; nothing was read."}},
      {"II gray of 3 samples in strips", lib(make([](TiffSpec& s) { s.samples = 3; })), 1, 8, {notAcceptable},
       {"A stripped gray file of 3 samples per pixel cannot be read.", notSupported}},
      {"16-bit gray", lib(make([](TiffSpec& s) { s.bits = 16; })), 1, 8, {},
       {" MaxSampleValue is: " + std::to_string(samplePattern16(4, 6, 0))}},
      {"32-bit gray", lib(make([](TiffSpec& s) { s.bits = 32; })), 1, 8, {}, {"32-bit elevation file"}},
      {"MM tiled planar RGB 16-bit read", lib(make([](TiffSpec& s) {
         s.samples = 3; s.photometric = 2; s.planar = 2; s.bits = 16; s.width = 16; s.height = 16;
         s.tileWidth = 16; s.tileLength = 16; s.bigEndian = true;
       })), 1, 8, {notAcceptable}, {}},
      {"MM chunky RGB of 2 samples read", lib(make([](TiffSpec& s) {
         s.samples = 2; s.photometric = 2; s.bigEndian = true;
       })), 1, 8, {notAcceptable},
       {"A colour file of fewer than three samples per pixel cannot be read into bands.", notSupported}},
      {"II planar RGB 16-bit read", lib(make([](TiffSpec& s) {
         s.samples = 3; s.photometric = 2; s.planar = 2; s.bits = 16;
       })), 1, 8, {}, {"Reading red band.", "Reading blue band."}},
      {"MM planar 8-band shown", lib(make([](TiffSpec& s) {
         s.samples = 8; s.photometric = 2; s.planar = 2; s.bigEndian = true;
       })), 0, 8, {pending}, {"Splitting a planar 8-band 8-bit file is not available yet; nothing was read."}},
      {"II chunky 16-bit RGB of 3 samples shown", lib(make([](TiffSpec& s) {
         s.samples = 3; s.photometric = 2; s.bits = 16;
       })), 0, 8, {digitalGlobe}, {}},
  };
  const std::string path = h.tempPath("layout.tif");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.write(path);
    MainWindow->Memo1->Clear();
    h.messages.clear();
    GEOTIFF_FILE_CONTROLLER controller;
    controller.setDisplayBits(c.displayBits);
    controller.openTiffFile(path.c_str(), c.flag);
    EXPECT_EQ(texts(h.messages), c.messages);
    for (const std::string& line : c.lines) EXPECT_TRUE(h.logContains(line)) << "[" << line << "]";
    EXPECT_EQ(controller.tiffHeader, nullptr);
    EXPECT_EQ(controller.stripReader, nullptr);
    freeArrays(controller);
  }
}

TEST(Dispatch, DamagedFilesAreRefused) {
  Harness h;
  struct Case {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;
    std::string reason;
  };
  const Case cases[] = {
      {"truncated file",
       [&] {
         TiffSpec s;
         s.width = 64;
         s.height = 64;
         writeWithLibTiff(h.tempPath("whole.tif"), s);
         auto b = readBytes(h.tempPath("whole.tif"));
         b.resize(b.size() / 2);
         return b;
       },
       "The directory lies beyond the end of the file."},
      {"strip beyond the end",
       [] {
         RawTiff r(false);
         r.addShort(256, 7);
         r.addShort(257, 5);
         r.addShort(258, 8);
         r.addShort(259, 1);
         r.addShort(262, 1);
         r.addLong(273, 8);
         r.addShort(278, 5);
         r.addLong(279, 35000);
         return r.bytes();
       },
       "Strip data lies beyond the end of the file."},
      {"fewer byte counts than offsets",
       [] {
         RawTiff r(true);
         r.addShort(256, 7);
         r.addShort(257, 5);
         r.addShort(258, 8);
         r.addShort(262, 1);
         r.addLongs(273, {8, 8, 8});
         r.addShort(278, 2);
         r.addLongs(279, {14, 14});
         return r.bytes();
       },
       "The file has fewer StripByteCounts than StripOffsets."},
      {"TileWidth without TileLength",
       [] {
         RawTiff r(false);
         r.addShort(256, 7);
         r.addShort(257, 5);
         r.addShort(258, 8);
         r.addShort(262, 1);
         r.addShort(322, 16);
         r.addLong(324, 8);
         r.addLong(325, 16);
         return r.bytes();
       },
       "The file has TileWidth without TileLength."},
      {"offsets list beyond the end",
       [] {
         RawTiff r(false);
         r.addShort(256, 7);
         r.addShort(257, 5);
         r.addShort(258, 8);
         r.addShort(262, 1);
         r.addEntry(273, 4, 5, 1000000);
         r.addShort(278, 1);
         r.addEntry(279, 4, 5, 8);
         return r.bytes();
       },
       "The StripOffsets list lies beyond the end of the file."},
      {"huge counts",
       [] {
         RawTiff r(false);
         r.addShort(256, 7);
         r.addShort(257, 5);
         r.addShort(258, 8);
         r.addShort(262, 1);
         r.addEntry(273, 4, 0x40000000u, 8);
         r.addShort(278, 1);
         r.addEntry(279, 4, 0x40000000u, 8);
         return r.bytes();
       },
       "The StripOffsets list lies beyond the end of the file."},
      {"image larger than the file",
       [] {
         RawTiff r(false);
         const uint32_t strip = r.addData(std::vector<uint8_t>(64, 1));
         r.addLong(256, 60000);
         r.addLong(257, 60000);
         r.addShort(258, 8);
         r.addShort(259, 1);
         r.addShort(262, 1);
         r.addLong(273, strip);
         r.addLong(279, 64);
         return r.bytes();
       },
       "The image needs more bytes than the file holds."},
      {"no width",
       [] {
         RawTiff r(false);
         r.addShort(257, 5);
         r.addShort(258, 8);
         r.addShort(262, 1);
         r.addLong(273, 8);
         r.addLong(279, 1);
         return r.bytes();
       },
       "The image has no width or no length."},
      {"fewer tiles than the image needs",
       [] {
         RawTiff r(true);
         const uint32_t tile = r.addData(std::vector<uint8_t>(2048, 3));
         r.addShort(256, 40);
         r.addShort(257, 20);
         r.addShort(258, 8);
         r.addShort(259, 1);
         r.addShort(262, 1);
         r.addShort(322, 16);
         r.addShort(323, 16);
         r.addLong(324, tile);
         r.addLong(325, 256);
         return r.bytes();
       },
       "The file has fewer tiles than its size needs."},
      {"BitsPerSample list beyond the end",
       [] {
         RawTiff r(false);
         r.addShort(256, 7);
         r.addShort(257, 5);
         r.addEntry(258, 3, 3, 5000);
         r.addShort(262, 1);
         return r.bytes();
       },
       "The BitsPerSample list lies beyond the end of the file."},
      {"GeoKey directory of 101 keys",
       [] {
         RawTiff r(false);
         r.addShort(256, 7);
         r.addShort(257, 5);
         r.addShort(258, 8);
         r.addShort(262, 1);
         r.addLong(273, 8);
         r.addLong(279, 35);
         r.addShorts(34735, std::vector<uint16_t>(4 * 102, 0));
         return r.bytes();
       },
       "The GeoKey directory holds more than 100 keys."},
      {"no strips",
       [] {
         RawTiff r(false);
         r.addShort(256, 7);
         r.addShort(257, 5);
         r.addShort(258, 8);
         r.addShort(262, 1);
         r.addShort(278, 2);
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

TEST(Dispatch, HeaderPreview) {
  Harness h;
  TiffSpec s;
  s.bigEndian = true;
  s.samples = 3;
  s.photometric = 2;
  s.planar = 2;
  s.width = 11;
  s.height = 6;
  s.geo.pixelScale = {30, 30, 0};
  s.geo.tiepoints = {0, 0, 0, 500000, 4000000, 0};
  s.geo.keyDirectory = projectedKeys(32633);
  const std::string path = h.tempPath("preview.tif");
  writeWithLibTiff(path, s);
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
  EXPECT_EQ(c.getBitsPerSampleCount(), 3);
  EXPECT_EQ(c.getCompression(), 1);
  EXPECT_EQ(c.getTileWidth(), 0);
  EXPECT_EQ(c.getInitialConstant(), 256000);
  EXPECT_EQ(c.tiffHeader, nullptr);
  const auto log = h.logFrom("Previewing the TIFF header data to enable menu the proper menu selections");
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[1], " ");
  EXPECT_EQ(log[2], " idf_offset is:" + std::string(32, ' ') + std::to_string(readWithLibTiffOffset(path)));
  EXPECT_EQ(log[log.size() - 2], "End TIFF header preview");
  EXPECT_TRUE(h.messages.empty());

  writeBytes(path, {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0});
  MainWindow->Memo1->Clear();
  h.messages.clear();
  c.previewTiffHeader(path.c_str(), 1);
  EXPECT_EQ(c.byteOrder, 0);
  EXPECT_EQ(c.getColumns(), 11);  // the members keep the earlier file's values
  EXPECT_TRUE(h.logContains("File Read Error.  Not a .tif file."));
  EXPECT_EQ(texts(h.messages), std::vector<std::string>{"Failed to handle TIFF file successfully."});
}
