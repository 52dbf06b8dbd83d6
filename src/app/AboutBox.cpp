/*
 * Builds a small fixed dialog in its constructor: three stacked labels from a table, then a
 * centred button whose click sets the modal result and closes the form. The labels come first
 * because their widths decide the client width, and with it the button's position.
 */
#include "app/AboutBox.h"

#include "app/HelpAddresses.h"

#include <algorithm>

TaboutBox* aboutBox = nullptr;

TaboutBox::TaboutBox(TComponent* owner) : TForm(owner, "aboutBox") {
  setCaption("About");
  setBorderIcons(0);
  setBorderStyle(bsDialog);
  setClientSize(420, 170);
  // Kept above the other windows.
  setFormStyle(fsStayOnTop);

  const struct {
    TLabel** label;
    const char* name;
    std::string text;
  } labels[] = {
      {&versionLabel, "versionLabel", "TESSAVIR version 1.0"},
      {&noticeLabel, "noticeLabel",
       "Processing of multispectral satellite and aerial imagery, by the TESSAVIR developers."},
      {&webAddressLabel, "webAddressLabel", helpAddress("LaunchProductWebSite1")},
  };
  int top = 16, width = 420;
  for (const auto& entry : labels) {
    *entry.label = new TLabel(this, entry.name);
    (*entry.label)->setCaption(entry.text);
    (*entry.label)->setBounds(16, top, 390, 16);
    top += 28;
    // The extra 32 leaves 16 pixels on each side: a 500-pixel label widens the box from 420 to
    // 532.
    width = std::max(width, (*entry.label)->Width() + 32);  // the labels take their text's width
  }
  setClientSize(width, 170);

  Button1 = new TButton(this, "Button1");
  Button1->setCaption("OK");
  Button1->setBounds((width - 75) / 2, 124, 75, 25);
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
  // Only OK, which closes the box: Escape closes it too.
  Button1->Default = true;
  Button1->Cancel = true;
}

void TaboutBox::Button1Click(TObject*) {
  setModalResult(mrOk);
  Close();
}
