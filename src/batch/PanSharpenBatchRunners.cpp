#include "batch/PanSharpenBatchRunners.h"

#include "pansharpen/Form11.h"

namespace {

bool notAvailable(TForm11& form, const char* what) {
  form.Memo1->Lines->Add(std::string(what) + " batch pan sharpening is not available yet.");
  return false;
}

}  // namespace

bool runBatchStandardFourFile(TForm11& form, const BatchGroup&) {
  return notAvailable(form, "Four file standard HSI");
}

bool runBatchXiongFiveFile(TForm11& form, const BatchGroup&) {
  return notAvailable(form, "Five file XIONG");
}

bool runBatchAjisaneFiveFile(TForm11& form, const BatchGroup&) {
  return notAvailable(form, "Five file AJISANE");
}
