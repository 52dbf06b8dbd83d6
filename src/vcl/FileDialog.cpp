/*
 * Turns the Filter text into extensions and match tests, and runs the open and save dialogs
 * through the application's interaction object. The filter is parsed afresh on each query, so a
 * changed Filter or FilterIndex counts at once. Saving adjusts the name twice: before the question
 * to the current filter's extension, afterwards to add one if the answer has none.
 */
#include "vcl/FileDialog.h"

#include <fnmatch.h>

#include <utility>

#include "platform/Clock.h"
#include "vcl/Application.h"
#include "vcl/UserInteraction.h"

namespace {

// Empty parts are kept and the result has at least one element, so front() may be called on it:
// "a;;b" gives "a", "", "b".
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
  // A last part without a partner is dropped: "A|*.a|B" yields one pair.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) pairs.emplace_back(parts[i], parts[i + 1]);
  return pairs;
}

bool TOpenDialog::matchesFilter(const std::string& path, int index) const {
  auto pairs = filterPairs();
  if (index < 1 || index > int(pairs.size())) return false;
  std::string name = fileNamePart(path);
  for (const std::string& pattern : split(pairs[size_t(index - 1)].second, ';')) {
    std::string p = trimmed(pattern);
    // "*.*" is taken apart from fnmatch, which would demand a dot and so miss a name like
    // "README".
    if (p == "*.*" || (!p.empty() && fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0))
      return true;
  }
  return false;
}

std::string TOpenDialog::extensionOf(int index) const {
  auto pairs = filterPairs();
  if (index < 1 || index > int(pairs.size())) index = 1;
  if (!pairs.empty()) {
    const std::string first = trimmed(split(pairs[size_t(index - 1)].second, ';').front());
    // Only a literal extension counts: "*.tar.gz" gives "tar.gz", while "*.*" has a wildcard at
    // position 2 and falls through to DefaultExt.
    if (first.size() > 2 && first.starts_with("*.") &&
        first.find_first_of("*?[", 2) == std::string::npos)
      return first.substr(2);
  }
  std::string ext = DefaultExt;
  if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
  return ext;
}

std::string TOpenDialog::withDefaultExt(const std::string& path) const {
  const std::string ext = extensionOf(FilterIndex);
  if (ext.empty() || path.empty() || fileNamePart(path).find('.') != std::string::npos) return path;
  return path + "." + ext;
}

std::string TOpenDialog::withFilterExt(const std::string& path) const {
  const std::string ext = extensionOf(FilterIndex);
  const size_t dot = path.find_last_of('.');
  // A dot before the name part belongs to a folder: in "/a.b/scan" the dot is at 2 and the name
  // starts at 5, so the path stays unchanged.
  if (ext.empty() || dot == std::string::npos || dot < path.size() - fileNamePart(path).size())
    return path;
  return path.substr(0, dot + 1) + ext;
}

TSaveDialog::TSaveDialog(TComponent* owner, const std::string& name) : TOpenDialog(owner, name) {}

namespace {

std::function<bool(const std::string&)>& refusedNames() {
  static std::function<bool(const std::string&)> refuses;
  return refuses;
}

}  // namespace

void setSaveRefusesName(std::function<bool(const std::string&)> refuses) {
  refusedNames() = std::move(refuses);
}

// The first test matters because calling an empty std::function throws; with no rule set, no name
// is refused.
bool saveRefusesName(const std::string& path) { return refusedNames() && refusedNames()(path); }

// The last name is offered in the format now saved; the chosen name gets
// the chosen filter's extension whoever chose it.
bool TSaveDialog::Execute() {
  ClockPause answering;
  if (!Application) return false;
  // Kept so that Cancel also undoes the extension change made for the offer.
  const std::string last = FileName;
  FileName = withFilterExt(FileName);
  if (!Application->interaction()->executeSaveDialog(this)) {
    FileName = last;
    return false;
  }
  // FilterIndex is read again here, so a filter switched during the dialog decides the extension.
  FileName = withDefaultExt(FileName);
  Files()->Clear();
  Files()->Add(FileName);
  return true;
}
