#pragma once
// Batch runs as a person makes them: a batch menu entry clicked, files added
// to the batch form, the output name chosen and Run pressed, all inside the
// form's modal showing.
#include <functional>
#include <string>
#include <vector>

#include "batch/BatchForm.h"
#include "support/Harness.h"

namespace batch {

// Clicks entry (enabled first: entries disable one another) and runs work
// while the batch form is shown; the form then ends as Close Window ends it.
inline void withBatchForm(Harness& h, const std::string& entry,
                          const std::function<void(TForm11&)>& work) {
  h.onModal("Form11", [work](TForm* form) {
    work(*static_cast<TForm11*>(form));
    return mrOk;
  });
  h.menuItem(entry)->setEnabled(true);
  h.click(entry);
}

// Add File with these files selected (one dialog).
inline void addFiles(Harness& h, TForm11& form, const std::vector<std::string>& files) {
  h.nextOpenDialog(files);
  form.AddFileButton->Click();
}

// Save Path with this name, then Run.
inline void saveAndRun(Harness& h, TForm11& form, const std::string& output) {
  h.nextSaveDialog(output);
  form.SavePathButton->Click();
  form.RunButton->Click();
}

inline std::vector<std::string> formLog(const TForm11& form) {
  std::vector<std::string> lines;
  for (int i = 0; i < form.Memo1->Lines->Count(); ++i) lines.push_back(form.Memo1->Lines->Strings(i));
  return lines;
}

inline bool formLogHas(const TForm11& form, const std::string& line) {
  for (const std::string& l : formLog(form))
    if (l == line) return true;
  return false;
}

}  // namespace batch
