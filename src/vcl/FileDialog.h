#pragma once
#include <string>

#include "vcl/Component.h"
#include "vcl/Strings.h"

// Options bits.
using TOpenOptions = unsigned;
constexpr TOpenOptions ofAllowMultiSelect = 1, ofOverwritePrompt = 2, ofFileMustExist = 4,
                       ofHideReadOnly = 8;

// Open and save dialogs. Filter uses the "Name|*.ext|Name|*.ext" form;
// Files lists multi-selected files in selection order; FileName is the first
// (open) or the chosen name (save, DefaultExt added when it has none).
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
  // Adds DefaultExt (with its dot) to a name that has no extension.
  std::string withDefaultExt(const std::string& path) const;

 private:
  TStrings files_;
};

class TSaveDialog : public TOpenDialog {
 public:
  TSaveDialog(TComponent* owner, const std::string& name);
  bool Execute() override;
};
