#pragma once
// A parametrized test's name from a case's words: letters and digits kept,
// everything else an underscore, as GoogleTest wants it.
#include <cctype>
#include <string>

inline std::string testNameOf(std::string words) {
  for (char& ch : words)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return words;
}
