/*
 * Decodes a PNG through libpng in two steps. start opens the file and checks its signature, header
 * and declared size; readRows then decodes the pixels and passes them to a callback. readRows
 * needs a start that returned ready, and readable() tells whether its rows have the promised
 * layout. An error inside libpng jumps back to the setjmp in readHeader or readPasses, which
 * report it as false. The file and the libpng structures belong to the object until close.
 */
#include "display/PngRowReader.h"

#include <png.h>

#include <csetjmp>
#include <new>

#include "app/MainWindow.h"
#include "vcl/PictureLimits.h"

namespace {

void log(const std::string& line) { MainWindow->Memo1->Lines->Add(line); }

}  // namespace

PngRowReader::~PngRowReader() { close(); }

void PngRowReader::close() {
  // info_ is still null when its creation failed, so it is passed only if set. Nulling each
  // pointer afterwards lets the destructor call close again after a failed start.
  if (png_) png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr);
  png_ = nullptr;
  info_ = nullptr;
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

PngRowReader::Start PngRowReader::start(const std::string& path, Conversion conversion) {
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) return Start::cannotOpen;
  png_byte signature[8] = {};
  // A file shorter than eight bytes fails here too.
  if (std::fread(signature, 1, 8, file_) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
    log("[read_png_file] File " + path + " is not recognized as a PNG file");
    close();
    return Start::abandoned;
  }
  // The null handlers leave libpng's own error handling in place, which leaves by longjmp to the
  // buffer set in readHeader or readPasses.
  png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png_) {
    log("[read_png_file] png_create_read_struct failed");
    close();
    return Start::abandoned;
  }
  info_ = png_create_info_struct(png_);
  if (!info_) {
    log("[read_png_file] png_create_info_struct failed");
    close();
    return Start::abandoned;
  }
  if (!readHeader(conversion)) {
    log("[read_png_file] Error during init_io");
    close();
    return Start::abandoned;
  }
  if (!sizePlausible(picture_limits::fileSize(file_))) {
    log("[read_png_file] File " + path + " declares a picture of " + std::to_string(width_) +
        " x " + std::to_string(height_) + " pixels, more than it can hold or memory can take");
    close();
    return Start::tooLarge;
  }
  return Start::ready;
}

// Deflate gives at most 1032 bytes a byte of the file; the rows are held as
// RGB or gray, and an interlaced file whole.
bool PngRowReader::sizePlausible(int64_t fileBytes) const {
  // Each coded row carries one filter byte before its data: ten 8-bit RGB pixels take 30 + 1
  // bytes.
  const uint64_t coded = uint64_t(height_) * (fileRowBytes_ + 1);
  const uint64_t shown = uint64_t(width_) * uint64_t(height_) * uint64_t(pixelBytes_);
  return picture_limits::decodable(coded, fileBytes, picture_limits::kDeflateRatio) &&
         picture_limits::fitsMemory(passes_ > 1 ? 2 * shown : shown);
}

// No object with a destructor lives in this frame: libpng leaves it by longjmp.
bool PngRowReader::readHeader(Conversion conversion) {
  if (setjmp(png_jmpbuf(png_))) return false;
  png_init_io(png_, file_);
  // start has already read the eight signature bytes, so libpng must not look for them again.
  png_set_sig_bytes(png_, 8);
  png_read_info(png_, info_);
  width_ = int(png_get_image_width(png_, info_));
  height_ = int(png_get_image_height(png_, info_));
  colorType_ = png_get_color_type(png_, info_);
  const int bitDepth = png_get_bit_depth(png_, info_);
  // Bits are rounded up to whole bytes: ten 1-bit gray pixels give (10 + 7) / 8 = 2.
  fileRowBytes_ = (uint64_t(width_) * png_get_channels(png_, info_) * uint64_t(bitDepth) + 7) / 8;

  if (bitDepth == 16) png_set_strip_16(png_);
  if (conversion == Conversion::rgb) {
    if (colorType_ == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png_);
    // A palette type has the colour bit set as well, so only gray and gray with alpha are widened
    // here.
    if (!(colorType_ & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png_);
    // A palette's transparency expands to an alpha channel as well.
    if ((colorType_ & PNG_COLOR_MASK_ALPHA) || png_get_valid(png_, info_, PNG_INFO_tRNS))
      png_set_strip_alpha(png_);
    if (bitDepth < 8 && colorType_ == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(png_);
    pixelBytes_ = 3;
    readable_ = true;
  } else {
    if (bitDepth < 8 && colorType_ == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(png_);
    // A palette or alpha file still gets ready from start in this mode; the caller has to ask
    // readable() before reading rows.
    readable_ = colorType_ == PNG_COLOR_TYPE_GRAY || colorType_ == PNG_COLOR_TYPE_RGB;
    pixelBytes_ = colorType_ == PNG_COLOR_TYPE_GRAY ? 1 : 3;
  }
  // This has to precede png_read_update_info, which fixes the conversions. It gives 7 passes for
  // an interlaced file and 1 otherwise.
  passes_ = png_set_interlace_handling(png_);
  png_read_update_info(png_, info_);
  rowBytes_ = png_get_rowbytes(png_, info_);
  // Whatever the file, the rows handed out must hold exactly what the callers index.
  if (readable_ && (png_get_bit_depth(png_, info_) != 8 ||
                    png_get_channels(png_, info_) != pixelBytes_ ||
                    rowBytes_ != size_t(width_) * size_t(pixelBytes_)))
    readable_ = false;
  return true;
}

bool PngRowReader::readRows(const std::function<void(int, const uint8_t*)>& onRow) {
  // An interlaced file is assembled whole before any row is handed out.
  const uint64_t rowsHeld = passes_ > 1 ? uint64_t(height_) : 1u;
  // The product is formed in 64 bits, so a size beyond a 32-bit size_t is caught below and not
  // wrapped.
  const uint64_t bytes = rowsHeld * uint64_t(rowBytes_);
  bool ok = bytes <= uint64_t(SIZE_MAX);
  if (ok) {
    try {
      // The buffer is a member filled before readPasses, because a longjmp out of that frame would
      // skip a local vector's destructor.
      rows_.assign(size_t(bytes), 0);
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  if (ok) ok = readPasses(onRow);
  // The pixels are released on success and failure alike, so a reader kept afterwards holds no
  // image.
  rows_.clear();
  rows_.shrink_to_fit();
  if (!ok) {
    log("[read_png_file] Error during read_image");
    EndCommandEarly();
  }
  return ok;
}

// No object with a destructor lives in this frame: libpng leaves it by longjmp.
bool PngRowReader::readPasses(const std::function<void(int, const uint8_t*)>& onRow) {
  if (setjmp(png_jmpbuf(png_))) return false;
  uint8_t* const data = rows_.data();
  if (passes_ <= 1) {
    for (int r = 0; r < height_; ++r) {
      png_read_row(png_, data, nullptr);
      onRow(r, data);
    }
    return true;
  }
  // Every pass must go over all rows in the same buffer: a pass supplies only some of the pixels,
  // and the rest keep what earlier passes wrote.
  for (int pass = 0; pass < passes_; ++pass)
    for (int r = 0; r < height_; ++r) png_read_row(png_, data + size_t(r) * rowBytes_, nullptr);
  for (int r = 0; r < height_; ++r) onRow(r, data + size_t(r) * rowBytes_);
  return true;
}

// Red, green, blue 10, 20, 30 becomes 30, 20, 10. The two buffers must be distinct, since line's
// first byte is written before rgb's first is read.
void rgbRowToPicture(const uint8_t* rgb, uint8_t* line, int width) {
  for (int p = 0; p < width; ++p) {
    line[3 * p] = rgb[3 * p + 2];
    line[3 * p + 1] = rgb[3 * p + 1];
    line[3 * p + 2] = rgb[3 * p];
  }
}
