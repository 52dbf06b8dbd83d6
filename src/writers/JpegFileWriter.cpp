/*
 * Turns rows of 8-bit samples into a JPEG, written through the stdio stream of an OutputFile that
 * the caller has already opened. compressJpeg presents a whole image as a row source and passes it
 * to compressJpegRows, which checks the size, installs the error manager, runs compress, and then
 * finishes or discards the file. A libjpeg error jumps back into compress, so a library failure
 * and an unreadable row both come back as false with their text in errors.message.
 */
#include "writers/JpegFileWriter.h"

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "writers/OutputFile.h"
#include "writers/SaveFeedback.h"

namespace {

// The library's standard error manager ends the process on an error; this
// one returns to the compression call instead and keeps the library's text.
struct ErrorManager {
  // Must stay the first member: libjpeg holds a pointer to this part only, and leaveOnError casts
  // it back to the whole ErrorManager.
  jpeg_error_mgr standard;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void leaveOnError(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  info->err->format_message(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// Everything libjpeg may leave by longjmp lives here, with no object that
// needs destroying on the way out.
bool compress(jpeg_compress_struct& info, ErrorManager& errors, std::FILE* out,
              const JpegRowSource& rowAt, int columns, int rows, int components, int quality,
              RowProgress& progress) {
  if (setjmp(errors.jump)) return false;
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out);
  info.image_width = JDIMENSION(columns);
  info.image_height = JDIMENSION(rows);
  info.input_components = components;
  info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  saveLog("Compressing and writing JPEG file");
  saveLog(" ");
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rowAt(int(info.next_scanline)));
    if (!row) {
      std::snprintf(errors.message, sizeof errors.message, "Row %u could not be read.",
                    info.next_scanline);
      return false;
    }
    jpeg_write_scanlines(&info, &row, 1);
    progress.step();
  }
  jpeg_finish_compress(&info);
  return true;
}

}  // namespace

bool compressJpeg(OutputFile& file, const uint8_t* image, int columns, int rows, int components,
                  int quality) {
  // Bytes from one row to the next: 100 RGB pixels give 300, so row 2 starts at byte 600. The
  // size_t casts keep the products out of int arithmetic.
  const size_t stride = size_t(columns) * size_t(components);
  return compressJpegRows(
      file, [&](int row) { return image + size_t(row) * stride; }, columns, rows, components,
      quality);
}

bool compressJpegRows(OutputFile& file, const JpegRowSource& rowAt, int columns, int rows,
                      int components, int quality) {
  if (columns > JPEG_MAX_DIMENSION || rows > JPEG_MAX_DIMENSION) {
    file.discard();
    reportTooLarge();
    return false;
  }
  // Zeroed because jpeg_destroy_compress runs on failure too, and it frees nothing while the
  // library's memory manager pointer is still null.
  jpeg_compress_struct info{};
  ErrorManager errors{};
  info.err = jpeg_std_error(&errors.standard);
  errors.standard.error_exit = leaveOnError;
  bool compressed;
  {
    RowProgress progress(rows);
    compressed = compress(info, errors, file.stream(), rowAt, columns, rows, components, quality,
                          progress);
  }
  jpeg_destroy_compress(&info);
  if (!compressed) {
    file.discard();
    saveLog(errors.message);
    reportWriteFailure();
    return false;
  }
  if (!file.finish()) {
    // An input refusal, a copy kept elsewhere or a wait given up needs no second message.
    if (!file.failureShown()) reportWriteFailure();
    return false;
  }
  return true;
}
