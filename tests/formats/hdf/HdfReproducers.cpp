/*
 * Puts a kept test file into a folder of the caller's choice and gives back its new path. A plain
 * file is copied; one ending in .xz is read whole, unpacked in memory and written out. Unpacking
 * reports failure as an empty result, which the copying step turns into an exception.
 */
#include "formats/hdf/HdfReproducers.h"

#include <lzma.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "support/FilesAndCommands.h"
#include "support/TestFolders.h"

namespace {

// The whole of an xz stream unpacked; empty when it is not one.
std::vector<uint8_t> unxz(const std::vector<uint8_t>& packed) {
  lzma_stream stream = LZMA_STREAM_INIT;
  if (lzma_stream_decoder(&stream, UINT64_MAX, 0) != LZMA_OK) return {};
  std::vector<uint8_t> bytes, chunk(size_t(1) << 20);
  stream.next_in = packed.data();
  stream.avail_in = packed.size();
  lzma_ret result = LZMA_OK;
  while (result == LZMA_OK) {
    stream.next_out = chunk.data();
    stream.avail_out = chunk.size();
    // All input is already there, hence LZMA_FINISH; a stream cut short ends in an error code, not
    // an endless loop.
    result = lzma_code(&stream, LZMA_FINISH);
    bytes.insert(bytes.end(), chunk.begin(), chunk.end() - std::ptrdiff_t(stream.avail_out));
  }
  lzma_end(&stream);
  return result == LZMA_STREAM_END ? bytes : std::vector<uint8_t>();
}

}  // namespace

std::string copyReproducer(const std::string& folder, const std::string& toFolder) {
  namespace fs = std::filesystem;
  const fs::path reproducers = fs::path(testSourceDir()) / "tests/formats/hdf/reproducers";
  // Takes the first entry, so the folder must hold exactly one file.
  const fs::path file = fs::directory_iterator(reproducers / folder)->path();
  if (file.extension() != ".xz") {
    const fs::path to = fs::path(toFolder) / file.filename();
    fs::copy_file(file, to, fs::copy_options::overwrite_existing);
    return to.string();
  }
  const std::vector<uint8_t> bytes = unxz(readBytes(file.string()));
  if (bytes.empty()) throw std::runtime_error("not an xz file: " + file.string());
  // stem() drops only the last extension: a.hdf.xz becomes a.hdf.
  const fs::path to = fs::path(toFolder) / file.stem();
  writeBytes(to.string(), bytes);
  return to.string();
}
