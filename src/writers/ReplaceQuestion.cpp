#include "writers/ReplaceQuestion.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/FileNames.h"
#include "vcl/Vcl.h"
#include "writers/OutputFile.h"
#include "writers/SaveFeedback.h"

namespace {

// A file (or anything else a write would land on) that is not a folder.
bool taken(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::string question(const std::vector<std::string>& existing) {
  if (existing.size() == 1)
    return existing.front() + " already exists.\nDo you want to replace it?";
  // A long list is cut so that the box stays on the screen.
  constexpr size_t shown = 12;
  std::string text = "These files already exist:\n";
  for (size_t i = 0; i < existing.size() && i < shown; ++i) text += existing[i] + "\n";
  if (existing.size() > shown) text += "and " + std::to_string(existing.size() - shown) + " more\n";
  return text + "Do you want to replace them?";
}

}  // namespace

std::vector<std::string> namesTaken(const std::vector<std::string>& names) {
  std::vector<std::string> existing;
  for (const std::string& name : names)
    if (taken(name) && !sameFileAsAny(name, existing)) existing.push_back(name);
  return existing;
}

bool replacingConfirmed(const std::vector<std::string>& names) {
  if (refusedAsSessionInput(names)) return false;
  const std::vector<std::string> existing = namesTaken(names);
  if (existing.empty()) return true;
  if (!Application) return false;  // no one to ask
  // Return keeps the files: only a deliberate Yes replaces them.
  const int answer = Application->MessageBox(question(existing), Application->Title,
                                             MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
  if (answer != IDYES && FileIsTheResult::active()) EndCommandEarly();
  return answer == IDYES;
}
