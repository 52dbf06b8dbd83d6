#include "vcl/FileDialog.h"

#include <fnmatch.h>

#include "platform/Clock.h"
#include "vcl/Application.h"
#include "vcl/UserInteraction.h"

namespace {

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

std::string trimmed(const std::string& s) {
  size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::string fileNamePart(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

TOpenDialog::TOpenDialog(TComponent* owner, const std::string& name) : TComponent(owner, name) {}

bool TOpenDialog::Execute() {
  ClockPause answering;
  return Application && Application->interaction()->executeOpenDialog(this);
}

std::vector<std::pair<std::string, std::string>> TOpenDialog::filterPairs() const {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (Filter.empty()) return pairs;
  std::vector<std::string> parts = split(Filter, '|');
  for (size_t i = 0; i + 1 < parts.size(); i += 2) pairs.emplace_back(parts[i], parts[i + 1]);
  return pairs;
}

bool TOpenDialog::matchesFilter(const std::string& path, int index) const {
  auto pairs = filterPairs();
  if (index < 1 || index > int(pairs.size())) return false;
  std::string name = fileNamePart(path);
  for (const std::string& pattern : split(pairs[size_t(index - 1)].second, ';')) {
    std::string p = trimmed(pattern);
    if (p == "*.*" || (!p.empty() && fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0))
      return true;
  }
  return false;
}

std::string TOpenDialog::withDefaultExt(const std::string& path) const {
  std::string ext = DefaultExt;
  if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
  if (ext.empty() || path.empty() || fileNamePart(path).find('.') != std::string::npos) return path;
  return path + "." + ext;
}

TSaveDialog::TSaveDialog(TComponent* owner, const std::string& name) : TOpenDialog(owner, name) {}

// The chosen name gets DefaultExt whoever chose it.
bool TSaveDialog::Execute() {
  ClockPause answering;
  if (!Application || !Application->interaction()->executeSaveDialog(this)) return false;
  FileName = withDefaultExt(FileName);
  Application->noteSaveChosen();
  return true;
}
