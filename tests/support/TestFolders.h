#pragma once
// The test programs' folder in the build, where tests leave pictures for a
// person to look at, and the source tree, where the fixtures and the
// reproducers lie. The build names both; a source compiled on its own gets
// the folder the test programs run in and the tree above this header.
#include <filesystem>
#include <string>

inline std::string testBinaryDir() {
#ifdef TESSAVIR_TEST_BINARY_DIR
  return TESSAVIR_TEST_BINARY_DIR;
#else
  return ".";
#endif
}

inline std::string testSourceDir() {
#ifdef TESSAVIR_SOURCE_DIR
  return TESSAVIR_SOURCE_DIR;
#else
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string();
#endif
}
