/*
 * Turns output files back into plain structs that tests can compare, going through gdalinfo,
 * libtiff, libpng, libjpeg or a hand-written BMP parser. Each image reader starts from a struct
 * whose ok is false and sets it only once its own checks have passed, so ok must be looked at
 * before the other fields. The small byte and JSON helpers at the top serve these readers. The
 * functions at the end compare pixels, probe files, and change the conditions under which later
 * writes of the process run.
 */
#include "ReadBack.h"

#include <png.h>
#include <sys/resource.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <sys/stat.h>

#include "support/LibTiffRead.h"
#include "support/LibjpegDecode.h"

namespace {

// The numbers of a JSON array that follows "key":[ in text.
std::vector<double> jsonNumbers(const std::string& text, const std::string& key) {
  // A missing key gives an empty vector, which callers cannot tell from an empty array.
  std::vector<double> values;
  const size_t at = text.find("\"" + key + "\":[");
  if (at == std::string::npos) return values;
  const size_t end = text.find(']', at);
  // The 4 counts the two quotes, the colon and the bracket around the key, so the text starts just
  // after the bracket. With commas turned to blanks, stream extraction splits the numbers.
  std::string inner = text.substr(at + key.size() + 4, end - at - key.size() - 4);
  std::replace(inner.begin(), inner.end(), ',', ' ');
  std::istringstream numbers(inner);
  double value;
  while (numbers >> value) values.push_back(value);
  return values;
}

std::vector<std::string> jsonStrings(const std::string& text, const std::string& key) {
  std::vector<std::string> values;
  const std::regex pattern("\"" + key + "\":\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
       it != std::sregex_iterator(); ++it)
    values.push_back((*it)[1]);
  return values;
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
         uint32_t(b[at + 3]) << 24;
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) {
  return uint16_t(b[at] | b[at + 1] << 8);
}

}  // namespace

GdalInfo gdalInfo(const std::string& path) {
  GdalInfo info;
  // The report through a file of its own, the warnings through the pipe.
  char report[] = "/tmp/gdalinfo-XXXXXX";
  // mkstemp creates the file under a unique name; the descriptor is closed because the shell
  // reopens it by name.
  const int fd = mkstemp(report);
  if (fd < 0) return info;
  close(fd);
  // The order of redirections matters: stderr is first pointed at the pipe, then stdout alone
  // moves to the file. Reversed, both would land in the report and spoil the JSON.
  info.warnings = runCommand("gdalinfo -json '" + path + "' 2>&1 >" + report);
  std::ifstream in(report);
  info.json.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  unlink(report);
  const std::vector<double> size = jsonNumbers(info.json, "size");
  if (size.size() != 2) return info;
  info.ok = true;
  info.width = int(size[0]);
  info.height = int(size[1]);
  info.geoTransform = jsonNumbers(info.json, "geoTransform");
  const size_t bands = info.json.find("\"bands\":[");
  if (bands != std::string::npos) {
    // Searching from the bands on keeps out "type" entries that stand earlier in the report; the
    // pattern below then drops values that are not sample types.
    const std::string bandText = info.json.substr(bands);
    for (const std::string& type : jsonStrings(bandText, "type"))
      if (std::regex_match(type, std::regex("U?Int(8|16|32|64)|Byte|Float(32|64)")))
        info.bandTypes.push_back(type);
    info.colorInterpretations = jsonStrings(bandText, "colorInterpretation");
  }
  // The last EPSG identifier of the coordinate system's WKT is its own code.
  const size_t wkt = info.json.find("\"wkt\":\"");
  if (wkt != std::string::npos) {
    // A line break inside the WKT is escaped in JSON, so a quote, a comma and a real newline
    // together mark the end of the value.
    const std::string text = info.json.substr(wkt, info.json.find("\",\n", wkt) - wkt);
    const std::regex id(R"(ID\[\\\"EPSG\\\",(\d+)\])");
    // Each match overwrites the one before, which leaves the last.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), id);
         it != std::sregex_iterator(); ++it)
      info.epsg = std::stoi((*it)[1]);
  }
  return info;
}

TiffImage readTiff(const std::string& path) {
  TiffImage image;
  // The handler is global to libtiff, so warnings stay silent for the rest of the process.
  TIFFSetWarningHandler(nullptr);
  // "c": the strips as stored, not chopped into smaller ones for reading.
  TIFF* tiff = TIFFOpen(path.c_str(), "rc");
  if (!tiff) return image;
  const LibTiffTags tags = readLibTiffTags(tiff);
  image.width = tags.width;
  image.height = tags.height;
  image.bitsPerSample = tags.bitsPerSample;
  image.samplesPerPixel = tags.samplesPerPixel;
  image.photometric = tags.photometric;
  image.sampleFormat = tags.sampleFormat;
  image.planarConfiguration = tags.planarConfiguration;
  image.compression = tags.compression;
  image.rowsPerStrip = tags.rowsPerStrip;
  image.strips = tags.strips;
  const tmsize_t lineSize = TIFFScanlineSize(tiff);
  image.pixels.resize(size_t(lineSize) * image.height);
  bool ok = true;
  // The first row that fails ends the loop; the tags stay filled in while ok becomes false.
  for (uint32_t row = 0; row < image.height && ok; ++row)
    ok = TIFFReadScanline(tiff, image.pixels.data() + size_t(lineSize) * row, row) == 1;
  TIFFClose(tiff);
  image.ok = ok;
  return image;
}

uint8_t BmpImage::pixelByte(int row, int index) const {
  // Stored rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes, stored as
  // 16. The index counts bytes, not pixels, and neither argument is range-checked.
  const int bytesPerRow = (width * (bitsPerPixel / 8) + 3) / 4 * 4;
  const int storedRow = height - 1 - row;  // positive height: bottom row first
  return file[dataOffset + size_t(storedRow) * size_t(bytesPerRow) + size_t(index)];
}

BmpImage readBmp(const std::string& path) {
  BmpImage bmp;
  bmp.file = readBytes(path);
  const std::vector<uint8_t>& b = bmp.file;
  // 54 bytes are the 14-byte file header and a 40-byte info header, which covers every fixed
  // offset read below.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return bmp;
  bmp.fileSizeField = le32(b, 2);
  bmp.reserved = le32(b, 6);
  bmp.dataOffset = le32(b, 10);
  bmp.infoSize = le32(b, 14);
  bmp.width = int32_t(le32(b, 18));
  bmp.height = int32_t(le32(b, 22));
  bmp.planes = le16(b, 26);
  bmp.bitsPerPixel = le16(b, 28);
  bmp.compression = le32(b, 30);
  bmp.imageSize = le32(b, 34);
  bmp.xResolution = le32(b, 38);
  bmp.yResolution = le32(b, 42);
  bmp.coloursUsed = le32(b, 46);
  bmp.importantColours = le32(b, 50);
  if (bmp.bitsPerPixel == 8) {
    // A count of zero stands for the full palette of 256 colours.
    const uint32_t entries = bmp.coloursUsed ? bmp.coloursUsed : 256;
    for (uint32_t i = 0; i < entries; ++i) {
      // The palette follows both headers, 4 bytes an entry in the order blue, green, red, unused.
      // With an info header of 40, entry 2 starts at byte 62.
      const size_t at = 14 + bmp.infoSize + 4 * i;
      bmp.palette.push_back(uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 1]) << 8 | b[at]);
    }
  }
  const uint64_t rowBytes = (uint64_t(bmp.width) * (bmp.bitsPerPixel / 8) + 3) / 4 * 4;
  // The padded rows must fit in the file: 5 x 3 pixels of 8 bits at offset 1078 need 3 rows of 8
  // bytes, thus 1102 bytes.
  bmp.ok = bmp.dataOffset + rowBytes * uint64_t(bmp.height) <= b.size();
  return bmp;
}

DecodedImage readPng(const std::string& path) {
  DecodedImage image;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
  // The colour type as stored, read from the IHDR chunk (byte 25 of the file).
  const std::vector<uint8_t> bytes = readBytes(path);
  image.pngColorType = bytes.size() > 25 ? bytes[25] : -1;
  const bool gray = (png.format & PNG_FORMAT_FLAG_COLOR) == 0;
  // The format must be set before PNG_IMAGE_SIZE, which computes the buffer from it; libpng then
  // converts palette or 16-bit files to 8-bit samples.
  png.format = gray ? PNG_FORMAT_GRAY : PNG_FORMAT_RGB;
  image.width = int(png.width);
  image.height = int(png.height);
  image.channels = gray ? 1 : 3;
  image.pixels.resize(PNG_IMAGE_SIZE(png));
  image.ok = png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) != 0;
  png_image_free(&png);
  return image;
}

DecodedImage readJpeg(const std::string& path) {
  LibjpegImage jpeg = decodeWithLibjpeg(path);
  DecodedImage image;
  image.ok = jpeg.ok;
  image.width = jpeg.width;
  image.height = jpeg.height;
  image.channels = jpeg.channels;
  image.pixels = std::move(jpeg.pixels);
  return image;
}

double psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  // Nothing comparable scores 0, the same as a very poor match, so a minimum threshold fails.
  if (a.size() != b.size() || a.empty()) return 0;
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const double d = double(a[i]) - double(b[i]);
    sum += d * d;
  }
  // Identical data would divide by zero; 1000 stands in for infinity. A difference of 1 in every
  // byte gives about 48.1 dB.
  if (sum == 0) return 1000;
  return 10 * std::log10(255.0 * 255.0 / (sum / double(a.size())));
}

uint16_t le16OfFile(const std::string& path, size_t offset) {
  const std::vector<uint8_t> bytes = readBytes(path);
  // A file too short for the value also gives 0.
  return bytes.size() >= offset + 2 ? le16(bytes, offset) : 0;
}

bool fileExists(const std::string& path) {
  // stat follows links, so a dangling link counts as absent and a folder as present.
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

std::string unwritableFolder(const std::string& tempDir) {
  // Permissions do not stop root; the sysfs root accepts no new files at all.
  if (geteuid() == 0) return "/sys";
  const std::string folder = tempDir + "/read-only";
  mkdir(folder.c_str(), 0500);
  return folder;
}

void limitFileSize(uint64_t bytes) {
  // By default this signal ends the process; ignored, the write returns an error instead.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  // Reading the limits first keeps the hard limit, so only the soft one changes.
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

std::vector<unsigned char> utm17GeoKeys() {
  // Version 1.1.0 with 3 keys: model type projected, raster type area,
  // projected coordinate system 32617; 16 little-endian SHORTs.
  const uint16_t shorts[16] = {1, 1, 0, 3, 1024, 0, 1, 1, 1025, 0, 1, 1, 3072, 0, 1, 32617};
  std::vector<unsigned char> bytes;
  for (uint16_t s : shorts) {
    // Low byte first whatever the host's order: 32617 is 0x7F69 and becomes 69 7F.
    bytes.push_back(uint8_t(s));
    bytes.push_back(uint8_t(s >> 8));
  }
  return bytes;
}
