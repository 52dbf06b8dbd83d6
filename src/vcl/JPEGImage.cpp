#include "vcl/JPEGImage.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "vcl/Bitmap.h"
#include "vcl/PictureLimits.h"

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return:
// it jumps back to the call that started the work, which then fails.
struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

[[noreturn]] void errorExit(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Data that ends early, scans cut at a marker and undecodable codes make no
// picture: the file is refused at the first such warning, not decoded to its
// last row first. Other warnings are let pass.
void noteMessage(j_common_ptr info, int level) {
  if (level >= 0) return;
  switch (info->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
      errorExit(info);
    default:
      break;
  }
}

// Huffman coding spends at least one bit on every 8 x 8 block of a scan;
// arithmetic coding is allowed a 64th of a bit (its scans stopping early
// raise no warning). The picture must also fit memory: a small file cannot
// declare a huge picture.
bool sizePlausible(const jpeg_decompress_struct* info, int64_t fileBytes) {
  const uint64_t blocks = (uint64_t(info->image_width) + 7) / 8 * ((uint64_t(info->image_height) + 7) / 8);
  const bool coded = picture_limits::decodable(blocks, fileBytes, info->arith_code ? 512 : 8);
  return coded && picture_limits::fitsMemory(uint64_t(info->image_width) * info->image_height * 3);
}

void installErrors(ErrorManager& errors) {
  jpeg_std_error(&errors.pub);
  errors.pub.error_exit = errorExit;
  errors.pub.emit_message = noteMessage;
}

bool isGrayPalette(const TBitmap& b) {
  for (int i = 0; i < 256; ++i)
    if (b.paletteEntry(i) != RGBColor(i, i, i)) return false;
  return true;
}

uint8_t luma(TColor c) {
  return uint8_t((299 * GetRValue(c) + 587 * GetGValue(c) + 114 * GetBValue(c) + 500) / 1000);
}

// Everything between the jump target and the return is libjpeg's own state
// or memory reached through pointers, so nothing is lost when an error jumps back.
bool decode(jpeg_decompress_struct* info, FILE* file, TBitmap* out) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  if (setjmp(errors->jump)) return false;
  jpeg_create_decompress(info);
  jpeg_stdio_src(info, file);
  jpeg_read_header(info, TRUE);
  if (!sizePlausible(info, picture_limits::fileSize(file))) return false;
  bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
  info->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  jpeg_start_decompress(info);
  out->setPixelFormat(pf24bit);
  out->setSize(int(info->output_width), int(info->output_height));
  if (out->Empty()) return false;
  JSAMPARRAY buffer = cmyk ? (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info),
                                                        JPOOL_IMAGE, info->output_width * 4, 1)
                           : nullptr;
  while (info->output_scanline < info->output_height) {
    uint8_t* row = out->ScanLine(int(info->output_scanline));
    if (!cmyk) {
      JSAMPROW target = row;
      jpeg_read_scanlines(info, &target, 1);
      continue;
    }
    jpeg_read_scanlines(info, buffer, 1);
    // Adobe's CMYK is stored inverted: each channel times K gives the colour.
    const uint8_t* in = buffer[0];
    for (JDIMENSION x = 0; x < info->output_width; ++x, in += 4) {
      row[3 * x] = uint8_t(in[2] * in[3] / 255);
      row[3 * x + 1] = uint8_t(in[1] * in[3] / 255);
      row[3 * x + 2] = uint8_t(in[0] * in[3] / 255);
    }
  }
  jpeg_finish_decompress(info);
  return true;
}

bool encode(jpeg_compress_struct* info, FILE* file, const TBitmap* bitmap, bool gray, int quality) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  if (setjmp(errors->jump)) return false;
  jpeg_create_compress(info);
  jpeg_stdio_dest(info, file);
  info->image_width = JDIMENSION(bitmap->Width());
  info->image_height = JDIMENSION(bitmap->Height());
  info->input_components = gray ? 1 : 3;
  info->in_color_space = gray ? JCS_GRAYSCALE : JCS_EXT_BGR;
  jpeg_set_defaults(info);
  jpeg_set_quality(info, std::clamp(quality, 1, 100), TRUE);
  jpeg_start_compress(info, TRUE);
  const bool indexed = bitmap->PixelFormat() == pf8bit;
  const bool asStored = gray == indexed && (!indexed || isGrayPalette(*bitmap));
  JSAMPARRAY buffer = asStored ? nullptr
                               : (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info),
                                                            JPOOL_IMAGE, info->image_width * 3, 1);
  while (info->next_scanline < info->image_height) {
    const uint8_t* in = bitmap->ScanLine(int(info->next_scanline));
    JSAMPROW row = const_cast<JSAMPROW>(in);
    if (!asStored) {
      row = buffer[0];
      for (int x = 0; x < bitmap->Width(); ++x) {
        TColor c = indexed ? bitmap->paletteEntry(in[x])
                           : RGBColor(in[3 * x + 2], in[3 * x + 1], in[3 * x]);
        if (gray) {
          row[x] = luma(c);
        } else {
          row[3 * x] = uint8_t(GetBValue(c));
          row[3 * x + 1] = uint8_t(GetGValue(c));
          row[3 * x + 2] = uint8_t(GetRValue(c));
        }
      }
    }
    jpeg_write_scanlines(info, &row, 1);
  }
  jpeg_finish_compress(info);
  return true;
}

}  // namespace

TJPEGImage::TJPEGImage() : bitmap_(std::make_unique<TBitmap>()) {}

TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::Assign(const TBitmap* bitmap) { bitmap_->Assign(bitmap); }

bool TJPEGImage::SaveToFile(const std::string& path) const {
  if (bitmap_->Empty()) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = SaveToStream(file);
  ok = (std::fclose(file) == 0) && ok;
  if (!ok) std::remove(path.c_str());
  return ok;
}

bool TJPEGImage::SaveToStream(std::FILE* file) const {
  if (bitmap_->Empty()) return false;
  const bool gray = Grayscale || (bitmap_->PixelFormat() == pf8bit && isGrayPalette(*bitmap_));
  ErrorManager errors;
  jpeg_compress_struct info{};
  info.err = &errors.pub;
  installErrors(errors);
  const bool ok = encode(&info, file, bitmap_.get(), gray, CompressionQuality);
  jpeg_destroy_compress(&info);
  return ok && std::ferror(file) == 0;
}

bool TJPEGImage::LoadFromFile(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  auto decoded = std::make_unique<TBitmap>();
  ErrorManager errors;
  jpeg_decompress_struct info{};
  info.err = &errors.pub;
  installErrors(errors);
  bool ok = decode(&info, file, decoded.get());
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  if (ok) bitmap_ = std::move(decoded);
  return ok;
}

void TJPEGImage::AssignTo(TBitmap* bitmap) const {
  bitmap->Assign(bitmap_.get());
  bitmap->setPixelFormat(pf24bit);
}

void TJPEGImage::MoveTo(TBitmap* bitmap) {
  bitmap->swapPixels(*bitmap_);
  bitmap_->setSize(0, 0);
}

int TJPEGImage::Width() const { return bitmap_->Width(); }
int TJPEGImage::Height() const { return bitmap_->Height(); }
