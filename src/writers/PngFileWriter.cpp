/*
 * Encodes rows from a callback as a PNG through libpng, into an OutputFile that it opens and
 * finishes itself. writePngFile creates the libpng structures, lets encode do every step that may
 * jump, frees the structures, and only then finishes or discards the file. The Encoded value keeps
 * an unreadable row apart from a library error, so that each gets its own report.
 */
#include "writers/PngFileWriter.h"

#include <png.h>

#include "writers/OutputFile.h"
#include "writers/SaveFeedback.h"

namespace {

enum class Encoded { ok, rowUnreadable, libraryFailed };

// Everything libpng may leave by longjmp lives here, with no object that
// needs destroying on the way out.
Encoded encode(png_structp png, png_infop info, std::FILE* out, int width, int height,
               int colorType, const std::function<const uint8_t*(int)>& rowAt,
               RowProgress& progress, bool pump) {
  // Returns 0 at first and nonzero when libpng jumps back here on an error; the jump is valid only
  // while encode is still running.
  if (setjmp(png_jmpbuf(png))) return Encoded::libraryFailed;
  png_set_bgr(png);
  png_init_io(png, out);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colorType,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  for (int r = 0; r < height; ++r) {
    const uint8_t* row = rowAt(r);
    if (!row) return Encoded::rowUnreadable;
    png_write_row(png, row);
    if (pump)
      progress.stepAndPump();
    else
      progress.step();
  }
  png_write_end(png, nullptr);
  return Encoded::ok;
}

}  // namespace

PngWriteResult writePngFile(const std::string& path, int width, int height, int colorType,
                            const std::function<const uint8_t*(int)>& rowAt, bool pump) {
  // Tested before the file is opened, so an empty picture leaves a file of that name untouched.
  if (width <= 0 || height <= 0) {
    reportNothingToSave();
    return PngWriteResult::failed;
  }
  OutputFile file;
  // A refused input name was already reported inside open, so it counts as failed and the caller
  // does not report it again.
  if (!file.open(path)) return file.refusedAsInput() ? PngWriteResult::failed : PngWriteResult::openFailed;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  Encoded encoded = Encoded::libraryFailed;
  if (info) {
    RowProgress progress(height);
    saveLog("  ");
    saveLog("Writing .png file");
    saveLog("  ");
    encoded = encode(png, info, file.stream(), width, height, colorType, rowAt, progress, pump);
  }
  // Reached even when either structure could not be created: libpng accepts a null png here.
  png_destroy_write_struct(&png, info ? &info : nullptr);
  if (encoded != Encoded::ok) {
    file.discard();
    if (encoded == Encoded::rowUnreadable)
      reportReadFailure();
    else
      reportWriteFailure();
    return PngWriteResult::failed;
  }
  if (!file.finish()) {
    if (!file.failureShown()) reportWriteFailure();
    return PngWriteResult::failed;
  }
  saveLog("Done writing .png file.");
  return PngWriteResult::written;
}
