/*
 * Decodes a whole JPEG file into one tightly packed pixel array, following libjpeg's fixed order
 * of header, settings, start, rows and finish.
 */
#include "support/LibjpegDecode.h"

#include <cstdio>
// libjpeg's header wants size_t and FILE declared first.
#include <jpeglib.h>

LibjpegImage decodeWithLibjpeg(const std::string& path, int channels) {
  LibjpegImage image;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return image;
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  // Has to stand between reading the header, which sets the default colour space, and starting,
  // which fixes the output size and components.
  if (channels != 0) info.out_color_space = channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_start_decompress(&info);
  image.width = int(info.output_width);
  image.height = int(info.output_height);
  image.channels = info.output_components;
  const size_t stride = size_t(image.width) * size_t(image.channels);
  image.pixels.resize(stride * size_t(image.height));
  // jpeg_read_scanlines advances output_scanline, which both moves row on and ends the loop.
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = image.pixels.data() + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  image.ok = true;
  return image;
}
