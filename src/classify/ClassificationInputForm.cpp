/*
 * Asks for the clustering settings in a modal box and keeps them as two letters and two counts,
 * which the classifier commands read from the shared Form26. The constructor builds the controls,
 * and the OK handler turns the typed texts into settings: captions are looked up in the tables
 * below, counts are tested for digits and then converted. A refused entry gives a message and
 * keeps the box open, and the first refused box gets the focus. Cancel leaves the stored settings
 * as they are.
 */
#include "classify/ClassificationInputForm.h"

#include <charconv>
#include <utility>

TForm26* Form26 = nullptr;

namespace {

// The captions must match the items put into ComboBox1 letter for letter, because the lookup
// compares whole texts.
const std::pair<const char*, char> methods[] = {{"Cluster Mean", 'a'}, {"Cluster Median", 'm'}};
const std::pair<const char*, char> distances[] = {
    {"Euclidian Distance", 'e'},
    {"City Block Distance", 'b'},
    {"Pearson Correlation Coefficient", 'c'},
    {"Absolute Value Pearson Corellation Coefficient", 'a'},
    {"Absolute Uncentered Pearson Corellation", 'x'},
    {"Uncentered Pearson Corellation", 'u'},
};

// The letter of the item whose text is exactly text, or 0.
template <size_t n>
char letterOf(const std::pair<const char*, char> (&items)[n], const std::string& text) {
  for (const auto& [caption, letter] : items)
    if (text == caption) return letter;
  // No item uses 0 as its letter, so callers can test the result as a condition: "cluster mean" in
  // small letters finds nothing and counts as refused.
  return 0;
}

}  // namespace

TForm26::TForm26(TComponent* owner) : TForm(owner, "Form26") {
  setCaption("Classification Input Box");
  setBorderStyle(bsDialog);
  setBorderIcons(0);
  setClientSize(367, 335);
  setFormStyle(fsStayOnTop);
  createControls();
}

void TForm26::createControls() {
  struct Row {
    TLabel** label;
    const char* labelName;
    const char* caption;
    TComboBox** box;
    const char* boxName;
    const char* text;
    std::initializer_list<const char*> items;
  };
  // The empty list of the distance row is filled after the loop from the distances table, so
  // captions and letters stay together.
  const Row rows[] = {
      {&Label1, "Label1", "Computation Method", &ComboBox1, "ComboBox1", "Cluster Mean",
       {"Cluster Mean", "Cluster Median"}},
      {&Label2, "Label2", "Distance Algorithm", &ComboBox2, "ComboBox2", "Euclidian Distance",
       {}},
      {&Label3, "Label3", "Number of Clusters", &ComboBox3, "ComboBox3", "6",
       {"2", "4", "6", "8", "10", "12", "16", "24"}},
      {&Label4, "Label4", "Number of Passes", &ComboBox4, "ComboBox4", "1", {"1", "2", "4", "8"}},
  };
  int top = 16;
  for (const Row& row : rows) {
    *row.label = new TLabel(this, row.labelName);
    (*row.label)->setCaption(row.caption);
    (*row.label)->setBounds(24, top, 200, 16);
    *row.box = new TComboBox(this, row.boxName);
    (*row.box)->setStyle(csDropDown);
    for (const char* item : row.items) (*row.box)->Items()->Add(item);
    (*row.box)->setBounds(24, top + 20, 320, 22);
    (*row.box)->setText(row.text);
    // The rows start at 16, 80, 144 and 208, which leaves top at 272 and the buttons at 280,
    // inside the client height of 335.
    top += 64;
  }
  for (const auto& [caption, letter] : distances) ComboBox2->Items()->Add(caption);
  Button1 = new TButton(this, "Button1");
  Button1->setCaption("OK");
  Button1->setBounds(72, top + 8, 90, 28);
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
  Button2 = new TButton(this, "Button2");
  Button2->setCaption("Cancel");
  Button2->setBounds(204, top + 8, 90, 28);
  Button2->OnClick = [this](TObject* sender) { Button2Click(sender); };
  Button1->Default = true;
  Button2->Cancel = true;
}

bool TForm26::isDigitsOnly(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Both counts, the clusters first. A count too large for an int has the
// "Conversion Error" box, and a cluster count below 1 the counts' message;
// neither is stored, nor is any count after it. The box refused, or null.
TComboBox* TForm26::storeCounts() {
  for (auto [box, count] : {std::pair{ComboBox3, &numberClusters}, {ComboBox4, &numberPasses}}) {
    const std::string& text = box->Text();
    int value = 0;
    // The digits were tested before, so the conversion can fail only on range: 99999999999 does
    // not fit a 32-bit int.
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) {
      Application->MessageBox("Text box entry must be an integer!", "Conversion Error", MB_OK);
      return box;
    }
    if (count == &numberClusters && value < 1) {
      ShowMessage("Invalid entry for numberClusters and numberPasses!");
      return box;
    }
    *count = value;
  }
  return nullptr;
}

void TForm26::Button1Click(TObject*) {
  // Set before the entries are checked, so a caller needs the modal result too: mrOk comes only
  // when all of them pass.
  okFlag = 1;
  bool valid = true;
  // The first box refused takes the keyboard, its text selected, so that
  // what is typed next replaces it.
  TComboBox* refused = nullptr;
  if (const char method = letterOf(methods, ComboBox1->Text())) {
    computationMethod = method;
  } else {
    ShowMessage("You must enter only characters for Computation Method!");
    valid = false;
    refused = ComboBox1;
  }
  if (const char distance = letterOf(distances, ComboBox2->Text())) {
    distanceAlgorithm = distance;
  } else {
    ShowMessage("Invalid entry for Distance Algorithm!");
    valid = false;
    if (!refused) refused = ComboBox2;
  }
  if (isDigitsOnly(ComboBox3->Text()) && isDigitsOnly(ComboBox4->Text())) {
    // A failed conversion keeps the dialog open, so that the command never
    // runs with counts other than those shown.
    TComboBox* const count = storeCounts();
    // An earlier refusal must survive good counts, hence the second operand.
    valid = !count && valid;
    if (!refused) refused = count;
  } else {
    ShowMessage("Invalid entry for numberClusters and numberPasses!");
    valid = false;
    if (!refused) refused = isDigitsOnly(ComboBox3->Text()) ? ComboBox4 : ComboBox3;
  }
  if (valid) setModalResult(mrOk);
  else refused->SetFocus();
}

void TForm26::Button2Click(TObject*) {
  okFlag = 0;
  setModalResult(mrCancel);
}

// These values repeat the member initialisers in the class and must change with them.
void TForm26::resetForNewSession() {
  computationMethod = 'a';
  distanceAlgorithm = 'e';
  numberClusters = 6;
  numberPasses = 1;
}
