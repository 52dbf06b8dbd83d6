/*
 * Holds the lines in a vector and tells the owning control after each change through its
 * callbacks. Bulk changes notify once, when the new content is complete, so a listener can read
 * the list at that moment.
 */
#include "vcl/Strings.h"

#include <algorithm>
#include <cctype>
#include <fstream>

int TStrings::Add(const std::string& line) {
  lines_.push_back(line);
  // onAppended replaces onChanged for this call; a control that sets both gets just the first.
  if (onAppended)
    onAppended(line);
  else
    changed();
  return Count() - 1;
}

void TStrings::Insert(int index, const std::string& line) {
  // Goes through Add to use the quick append. Other indexes are clamped: -3 inserts at the front.
  if (index == Count()) {
    Add(line);
    return;
  }
  lines_.insert(lines_.begin() + std::clamp(index, 0, Count()), line);
  changed();
}

void TStrings::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  lines_.erase(lines_.begin() + index);
  changed();
}

void TStrings::Clear() {
  lines_.clear();
  changed();
}

void TStrings::setString(int index, const std::string& line) {
  // Unlike Delete, which ignores a bad index, at() throws std::out_of_range, before anything
  // changes.
  lines_.at(size_t(index)) = line;
  changed();
}

// Case-insensitive, as list look-ups by the user's text are.
int TStrings::IndexOf(const std::string& line) const {
  auto same = [&](const std::string& s) {
    // Equal sizes are checked first, as std::equal reads as many characters from line as s has.
    return s.size() == line.size() &&
           std::equal(s.begin(), s.end(), line.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) ==
                    std::tolower(static_cast<unsigned char>(b));
           });
  };
  for (int i = 0; i < Count(); ++i)
    if (same(lines_[size_t(i)])) return i;
  return -1;
}

std::string TStrings::Text() const {
  std::string text;
  for (const std::string& line : lines_) {
    text += line;
    text += '\n';
  }
  return text;
}

void TStrings::setText(const std::string& text) {
  lines_.clear();
  size_t start = 0;
  while (start < text.size()) {
    // "\r\n", "\r" and "\n" each end one line: "a\r\nb\n\nc" gives a, b, an empty line and c. A
    // break at the very end adds no empty line, so what Text() joins splits back the same.
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines_.push_back(text.substr(start));
      break;
    }
    lines_.push_back(text.substr(start, end - start));
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  changed();
}

void TStrings::Assign(const TStrings& other) {
  // The lines are copied, the callbacks stay each list's own. Assigning a list to itself notifies
  // nobody.
  if (&other == this) return;
  lines_ = other.lines_;
  changed();
}

bool TStrings::SaveToFile(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  for (const std::string& line : lines_) out << line << '\n';
  // Flushing here lets a failed write, such as on a full disk, show in the result; the destructor
  // could not report it.
  return bool(out.flush());
}
