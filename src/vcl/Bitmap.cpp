#include "vcl/Bitmap.h"

#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/MemoryHints.h"
#include "vcl/Canvas.h"
#include "vcl/JPEGImage.h"
#include "vcl/PixelFile.h"
#include "vcl/PictureLimits.h"
#include "vcl/QtSupport.h"

namespace {

int bytesPerPixel(TPixelFormat f) { return f == pf8bit ? 1 : 3; }

QImage::Format qtFormat(TPixelFormat f) {
  return f == pf8bit ? QImage::Format_Indexed8 : QImage::Format_BGR888;
}

// Large pictures get a mapping of their own, asked for huge pages: filling a
// fresh picture of a whole scene is otherwise mostly page faults.
constexpr size_t hugePictureBytes = size_t(8) << 20;

void unmapPixels(void* mapping) { delete static_cast<MappedBytes*>(mapping); }

// Zeroed (black) pixel memory with rows padded to 4 bytes. Pages stay
// untouched until written, so huge pictures cost nothing up front.
QImage blankImage(int width, int height, TPixelFormat format) {
  const qsizetype stride = (qsizetype(width) * bytesPerPixel(format) + 3) & ~qsizetype(3);
  if (height > 0 && size_t(stride) > SIZE_MAX / size_t(height)) return QImage();
  const size_t bytes = size_t(height) * size_t(stride);
  if (bytes >= hugePictureBytes) {
    MappedBytes* mapping = nullptr;
    try {
      mapping = new MappedBytes(bytes);
    } catch (const std::bad_alloc&) {
      return QImage();
    }
    QImage image(mapping->data(), width, height, stride, qtFormat(format), unmapPixels, mapping);
    if (image.isNull()) unmapPixels(mapping);
    return image;
  }
  void* data = std::calloc(size_t(height), size_t(stride));
  if (!data) return QImage();
  QImage image(static_cast<uchar*>(data), width, height, stride, qtFormat(format), std::free, data);
  if (image.isNull()) std::free(data);
  return image;
}

// A blank picture that is written whole at once: the system's zeroing of
// its new pages is shared among the cores instead of falling on the writer.
QImage pixelsToWrite(int width, int height, TPixelFormat format) {
  QImage image = blankImage(width, height, format);
  if (!image.isNull()) touchPagesOnAllCores(image.bits(), size_t(image.sizeInBytes()));
  return image;
}

std::vector<TColor> grayRamp() {
  std::vector<TColor> ramp(256);
  for (int i = 0; i < 256; ++i) ramp[size_t(i)] = RGBColor(i, i, i);
  return ramp;
}

std::atomic<uint64_t> sharedCopies{0};

// The pictures records hold for a give-back, which a drawing over the shown
// picture moves out of memory.
// Never destroyed: records in other statics let go of their pictures at exit.
std::vector<TBitmap*>& heldForGiveBack() {
  static auto* held = new std::vector<TBitmap*>;
  return *held;
}

uint8_t luma(int r, int g, int b) { return uint8_t((299 * r + 587 * g + 114 * b + 500) / 1000); }

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// Qt reads a cut BMP as far as it goes and leaves the other rows as they
// fall, and decodes a run-length BMP of any declared height, however few its
// bytes: a BMP whose pixel rows the file cannot hold is refused, and so is
// one of a header or coding Qt does not read as declared. A run-length row
// ends with a two-byte code, and a two-byte run gives at most 255 pixels.
bool bmpRowsInFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  uint8_t h[34] = {};
  const size_t got = std::fread(h, 1, sizeof h, file);
  const int64_t fileSize = picture_limits::fileSize(file);
  std::fclose(file);
  if (got < 26 || fileSize < 0) return false;
  auto u16 = [&h](int at) { return uint32_t(h[at] | h[at + 1] << 8); };
  auto u32 = [&](int at) { return u16(at) | u16(at + 2) << 16; };
  const int64_t offset = u32(10);
  int64_t width, height, bits, compression = 0;
  const uint32_t headerSize = u32(14);
  if (headerSize != 12 && headerSize != 40 && headerSize != 52 && headerSize != 56 &&
      headerSize != 64 && headerSize != 108 && headerSize != 124)
    return false;
  if (headerSize == 12) {  // the old core header: 16-bit fields
    width = u16(18);
    height = u16(20);
    bits = u16(24);
  } else {
    if (got < sizeof h) return false;
    width = std::abs(int64_t(int32_t(u32(18))));
    height = std::abs(int64_t(int32_t(u32(22))));
    bits = u16(28);
    compression = u32(30);
  }
  if (offset > fileSize) return false;
  const int64_t data = fileSize - offset;
  if (compression == 1 || compression == 2) return height <= data / 2 && width <= 255 * (data / 2);
  if (compression != 0 && compression != 3) return false;
  const int64_t stride = (width * bits + 31) / 32 * 4;
  return stride == 0 || height <= data / stride;
}

}  // namespace

// A picture's pixels waiting in a file, with what makes them a picture again.
struct ParkedPixels {
  std::unique_ptr<PixelFile> file;
  int width, height;
  QImage::Format format;
  QList<QRgb> colorTable;
  int64_t key;
};

TBitmap::TBitmap() : image_(std::make_unique<QImage>()), palette_(grayRamp()) {}

TBitmap::~TBitmap() {
  if (!heldForGiveBack_) return;
  auto& held = heldForGiveBack();
  held.erase(std::remove(held.begin(), held.end(), this), held.end());
}

void TBitmap::holdForGiveBack(const TBitmap& shown) {
  holdAsIs(shown);
  if (!heldForGiveBack_) heldForGiveBack().push_back(this);
  heldForGiveBack_ = true;
}

int64_t TBitmap::pixelsKey() const { return parked_ ? parked_->key : image_->cacheKey(); }

// Only pixels laid out as a fresh picture's are moved out: they come back
// into one.
bool TBitmap::park() {
  const QImage& image = *image_;
  const qsizetype freshStride = (qsizetype(image.width()) * bytesPerPixel(format_) + 3) & ~qsizetype(3);
  if (image.isNull() || image.bytesPerLine() != freshStride || image.format() != qtFormat(format_)) return false;
  std::unique_ptr<PixelFile> file = PixelFile::write(image.constBits(), size_t(image.sizeInBytes()));
  if (!file) return false;
  parked_ = std::make_unique<ParkedPixels>(
      ParkedPixels{std::move(file), image.width(), image.height(), image.format(), image.colorTable(), image.cacheKey()});
  *image_ = QImage();
  return true;
}

// Pixels that cannot be read back leave the picture empty.
void TBitmap::unpark() const {
  if (!parked_) return;
  const std::unique_ptr<ParkedPixels> parked = std::move(parked_);
  QImage image = blankImage(parked->width, parked->height, format_);
  if (image.isNull() || size_t(image.sizeInBytes()) != parked->file->size() || !parked->file->read(image.bits()))
    return;
  image.setColorTable(parked->colorTable);
  *image_ = std::move(image);
}

int TBitmap::Width() const { return parked_ ? parked_->width : image_->width(); }
int TBitmap::Height() const { return parked_ ? parked_->height : image_->height(); }

void TBitmap::setSize(int w, int h) {
  unpark();
  ++remakes_;
  allocationFailed_ = false;
  if (w <= 0 || h <= 0) {
    *image_ = QImage();
    drawnTexts_.clear();
    Modified();
    return;
  }
  if (w == Width() && h == Height()) return;
  QImage fresh = blankImage(w, h, format_);
  if (fresh.isNull()) {
    *image_ = QImage();
    drawnTexts_.clear();
    allocationFailed_ = true;
    Modified();
    return;
  }
  int rows = std::min(h, Height());
  size_t bytes = size_t(std::min(w, Width())) * size_t(bytesPerPixel(format_));
  for (int r = 0; r < rows; ++r) std::memcpy(fresh.scanLine(r), image_->constScanLine(r), bytes);
  *image_ = std::move(fresh);
  applyPalette();
  Modified();
}

void TBitmap::setPixelFormat(TPixelFormat f) {
  unpark();
  if (f == pfDevice) f = pf24bit;
  if (f == format_) return;
  TPixelFormat from = format_;
  format_ = f;
  if (Empty()) return;
  QImage fresh = blankImage(Width(), Height(), f);
  if (fresh.isNull()) {
    *image_ = QImage();
    allocationFailed_ = true;
    Modified();
    return;
  }
  for (int r = 0; r < Height(); ++r) {
    const uint8_t* in = image_->constScanLine(r);
    uint8_t* out = fresh.scanLine(r);
    for (int x = 0; x < Width(); ++x) {
      if (from == pf8bit) {
        TColor c = palette_[in[x]];
        out[3 * x] = uint8_t(GetBValue(c));
        out[3 * x + 1] = uint8_t(GetGValue(c));
        out[3 * x + 2] = uint8_t(GetRValue(c));
      } else {
        out[x] = luma(in[3 * x + 2], in[3 * x + 1], in[3 * x]);
      }
    }
  }
  if (f == pf8bit) palette_ = grayRamp();
  *image_ = std::move(fresh);
  applyPalette();
  Modified();
}

uint8_t* TBitmap::ScanLine(int row) {
  unpark();
  if (row < 0 || row >= Height()) return nullptr;
  ownPixels();
  return image_->scanLine(row);
}

const uint8_t* TBitmap::ScanLine(int row) const {
  unpark();
  return row >= 0 && row < Height() ? image_->constScanLine(row) : nullptr;
}

int TBitmap::bytesPerLine() const {
  unpark();
  return int(image_->bytesPerLine());
}

bool TBitmap::sharesPixels() const { return !image_->isNull() && !image_->isDetached(); }

// The copy goes into pixels of the kind a fresh picture gets (huge pages for
// a large one), which fill far faster than the block Qt's own copy takes.
// Where they cannot be had, Qt copies on the write that follows.
void TBitmap::ownPixels() {
  if (!sharesPixels()) return;
  ++sharedCopies;
  QImage own = pixelsToWrite(Width(), Height(), format_);
  if (own.isNull()) return;
  const size_t bytes = size_t(Width()) * size_t(bytesPerPixel(format_));
  for (int r = 0; r < Height(); ++r) std::memcpy(own.scanLine(r), image_->constScanLine(r), bytes);
  own.setColorTable(image_->colorTable());
  *image_ = std::move(own);
}

void TBitmap::leaveSharedPixels() {
  unpark();
  if (!sharesPixels()) return;
  // The records' copies of these pixels move out to the scratch folder, and
  // the drawing goes into the pixels in memory: no second picture is made.
  const uchar* shared = image_->constBits();
  for (TBitmap* held : heldForGiveBack())
    if (held != this && !held->parked_ && !held->image_->isNull() && held->image_->constBits() == shared) held->park();
  if (!sharesPixels()) return;
  QImage fresh = pixelsToWrite(Width(), Height(), format_);
  if (fresh.isNull()) {
    *image_ = QImage();
    drawnTexts_.clear();
    allocationFailed_ = true;
    Modified();
    return;
  }
  *image_ = std::move(fresh);
  applyPalette();
}

uint64_t TBitmap::sharedPixelCopies() { return sharedCopies; }

TColor TBitmap::paletteEntry(int index) const {
  return index >= 0 && index < 256 ? palette_[size_t(index)] : clBlack;
}

void TBitmap::setPaletteEntry(int index, TColor color) {
  if (index < 0 || index >= 256) return;
  palette_[size_t(index)] = color & 0xFFFFFF;
  applyPalette();
}

void TBitmap::setGrayPalette() {
  palette_ = grayRamp();
  applyPalette();
}

void TBitmap::applyPalette() {
  unpark();
  if (format_ != pf8bit || image_->isNull()) return;
  QList<QRgb> table(256);
  for (int i = 0; i < 256; ++i) {
    TColor c = palette_[size_t(i)];
    table[i] = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
  }
  // Setting a table writes to the pixels' block: the same table is left be.
  if (image_->colorTable() == table) return;
  ownPixels();
  image_->setColorTable(table);
}

TCanvas* TBitmap::Canvas() {
  unpark();
  if (!canvas_) canvas_ = std::make_unique<TCanvas>(this);
  return canvas_.get();
}

void TBitmap::Assign(const TBitmap* other) {
  if (other) other->unpark();
  if (other != this) parked_.reset();
  if (other == this) return;
  ++remakes_;
  allocationFailed_ = false;
  if (!other) {
    *image_ = QImage();
    drawnTexts_.clear();
  } else {
    format_ = other->format_;
    palette_ = other->palette_;
    drawnTexts_ = other->drawnTexts_;
    *image_ = other->image_->copy();
    allocationFailed_ = image_->isNull() && !other->image_->isNull();
  }
  Modified();
}

void TBitmap::holdAsIs(const TBitmap& other) {
  other.unpark();
  if (&other != this) parked_.reset();
  if (&other == this) return;
  format_ = other.format_;
  palette_ = other.palette_;
  drawnTexts_ = other.drawnTexts_;
  *image_ = *other.image_;
  allocationFailed_ = other.allocationFailed_;
  remakes_ = other.remakes_;
  Modified();
}

void TBitmap::swapPixels(TBitmap& other) {
  unpark();
  other.unpark();
  ++remakes_;
  ++other.remakes_;
  std::swap(format_, other.format_);
  std::swap(palette_, other.palette_);
  image_.swap(other.image_);
  drawnTexts_.swap(other.drawnTexts_);
  allocationFailed_ = other.allocationFailed_ = false;
  Modified();
  other.Modified();
}

bool TBitmap::LoadFromFile(const std::string& path) {
  unpark();  // a file that cannot be loaded leaves the picture as it was
  ++remakes_;
  std::string ext = lowerExtension(path);
  if (ext == "jpg" || ext == "jpeg") {
    TJPEGImage jpeg;
    if (!jpeg.LoadFromFile(path)) return false;
    jpeg.MoveTo(this);
    drawnTexts_.clear();
    return true;
  }
  if (ext != "bmp" || !bmpRowsInFile(path)) return false;
  QImageReader reader(qstr(path), "BMP");
  reader.setAllocationLimit(0);  // satellite pictures are large
  QImage loaded = reader.read();
  if (loaded.isNull()) return false;
  if (loaded.format() == QImage::Format_Indexed8) {
    std::vector<TColor> palette(256, clBlack);
    QList<QRgb> table = loaded.colorTable();
    for (qsizetype i = 0; i < std::min<qsizetype>(table.size(), 256); ++i)
      palette[size_t(i)] = RGBColor(qRed(table[i]), qGreen(table[i]), qBlue(table[i]));
    format_ = pf8bit;
    palette_ = palette;
    *image_ = std::move(loaded);
    applyPalette();
  } else {
    QImage converted = loaded.convertToFormat(QImage::Format_BGR888);
    if (converted.isNull()) return false;
    format_ = pf24bit;
    *image_ = std::move(converted);
  }
  drawnTexts_.clear();
  allocationFailed_ = false;
  Modified();
  return true;
}

// A bottom-up BMP with a 40-byte info header: 8 bits with the 256-entry
// palette, or 24 bits.
bool TBitmap::SaveToFile(const std::string& path) const {
  unpark();
  if (Empty()) return false;
  const int bpp = bytesPerPixel(format_);
  const uint64_t stride = (uint64_t(Width()) * uint64_t(bpp) + 3) & ~uint64_t(3);
  const uint32_t paletteBytes = format_ == pf8bit ? 1024 : 0;
  const uint32_t offset = 14 + 40 + paletteBytes;
  const uint64_t imageBytes = stride * uint64_t(Height());
  if (offset + imageBytes > 0xFFFFFFFFull) return false;

  std::vector<uint8_t> head;
  head.reserve(offset);
  head.push_back('B');
  head.push_back('M');
  put32(head, uint32_t(offset + imageBytes));
  put32(head, 0);
  put32(head, offset);
  put32(head, 40);
  put32(head, uint32_t(Width()));
  put32(head, uint32_t(Height()));
  put16(head, 1);
  put16(head, uint16_t(bpp * 8));
  put32(head, 0);  // no compression
  put32(head, uint32_t(imageBytes));
  put32(head, 0);
  put32(head, 0);
  put32(head, format_ == pf8bit ? 256 : 0);
  put32(head, 0);
  if (format_ == pf8bit)
    for (TColor c : palette_) {
      head.push_back(uint8_t(GetBValue(c)));
      head.push_back(uint8_t(GetGValue(c)));
      head.push_back(uint8_t(GetRValue(c)));
      head.push_back(0);
    }

  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(head.data(), 1, head.size(), file) == head.size();
  std::vector<uint8_t> row(stride, 0);
  const size_t used = size_t(Width()) * size_t(bpp);
  for (int r = Height() - 1; ok && r >= 0; --r) {
    std::memcpy(row.data(), image_->constScanLine(r), used);
    ok = std::fwrite(row.data(), 1, row.size(), file) == row.size();
  }
  ok = (std::fclose(file) == 0) && ok;
  if (!ok) std::remove(path.c_str());
  return ok;
}

TColor TBitmap::pixel(int x, int y) const {
  unpark();
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return clBlack;
  const uint8_t* row = image_->constScanLine(y);
  if (format_ == pf8bit) return palette_[row[x]];
  return RGBColor(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
}

QImage& TBitmap::image() {
  unpark();
  return *image_;
}
const QImage& TBitmap::image() const {
  unpark();
  return *image_;
}

void TBitmap::Modified() {
  ++changes_;
  if (onModified) onModified();
}
