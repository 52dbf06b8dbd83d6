#pragma once
#include <functional>
#include <string>

#include "vcl/Component.h"
#include "vcl/Strings.h"

// Options bits.
using TOpenOptions = unsigned;
constexpr TOpenOptions ofAllowMultiSelect = 1, ofOverwritePrompt = 2, ofFileMustExist = 4,
                       ofHideReadOnly = 8;

// Open and save dialogs. Filter uses the "Name|*.ext|Name|*.ext" form;
// Files lists multi-selected files in selection order; FileName is the first
// (open) or the chosen name (save: the chosen filter's extension added when
// it has none).
class TOpenDialog : public TComponent {
 public:
  TOpenDialog(TComponent* owner, const std::string& name);
  std::string Filter;
  int FilterIndex = 1;
  std::string DefaultExt;
  std::string FileName;
  std::string InitialDir;
  std::string Title;
  TOpenOptions Options = 0;
  TStrings* Files() { return &files_; }
  virtual bool Execute();

  // The (description, patterns) pairs of Filter; patterns separated by ';'.
  std::vector<std::pair<std::string, std::string>> filterPairs() const;
  // Whether a path matches the pattern list of filter entry index (1-based),
  // case-insensitively.
  bool matchesFilter(const std::string& path, int index) const;
  // The extension, without its dot, of a file saved under filter entry index
  // (1-based; out of range: the first): that of the entry's first pattern
  // ("*.tif" gives "tif"), or DefaultExt where the entry names none ("*.*").
  std::string extensionOf(int index) const;
  // Adds the chosen filter's extension (with its dot) to a name that has none.
  std::string withDefaultExt(const std::string& path) const;
  // The name with its extension, if any, replaced by the chosen filter's.
  std::string withFilterExt(const std::string& path) const;

 private:
  TStrings files_;
};

class TSaveDialog : public TOpenDialog {
 public:
  TSaveDialog(TComponent* owner, const std::string& name);
  // False on Cancel; the command that asked decides whether it stops
  // there (EndCommandEarly) or goes on without the file.
  bool Execute() override;
};

// The names every save refuses, whatever the answer (the session's input
// files): the save dialog takes such a name without asking about replacing
// the file, so that the refusal comes at once.
void setSaveRefusesName(std::function<bool(const std::string&)> refuses);
bool saveRefusesName(const std::string& path);
