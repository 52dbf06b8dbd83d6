#pragma once
#include <any>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "vcl/Control.h"

class QPoint;
class QRect;
class QSize;
class TBitmap;
class TButton;
class TMainMenu;
struct FormRecord;

// Scroll range of a form's client area (0 = no scroll bar).
class TControlScrollBar {
 public:
  explicit TControlScrollBar(class TForm* form, bool horizontal);
  int Range() const { return range_; }
  void setRange(int r);
  int Position() const { return position_; }
  void setPosition(int p);
  bool Visible = true;

 private:
  friend class TForm;
  TForm* form_;
  bool horizontal_;
  int range_ = 0, position_ = 0;
};

enum TFormStyle { fsNormal, fsStayOnTop };

// A top-level window, created once at start-up and living for the whole run.
// Showing it activates it, so that it takes the keyboard, and gives the focus
// to its active control: the one that last had it, or else the first in tab
// order that can take it. Every form but the main one stays above the main
// window, whatever the user clicks. Close() hides it
// (OnCloseQuery and OnClose run first); closing the application's main form
// ends the program.
class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner, const std::string& name = "");
  ~TForm() override;

  void setVisible(bool v) override;
  void setBounds(int left, int top, int width, int height) override;
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  // The width at which the window manager's title bar shows the whole
  // caption beside its icon and buttons.
  int captionWidth() const;
  void setClientWidth(int w);
  void setClientHeight(int h);
  void setClientSize(int w, int h);

  TBorderIcons BorderIcons() const { return borderIcons_; }
  void setBorderIcons(TBorderIcons icons);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void setBorderStyle(TBorderStyle s);
  TFormStyle FormStyle() const { return formStyle_; }
  // fsStayOnTop keeps the window above the others.
  void setFormStyle(TFormStyle s);

  // Modal run: returns the ModalResult that ended it. Under test the
  // application's responder answers instead of a person.
  TModalResult ShowModal();
  TModalResult ModalResult() const { return modalResult_; }
  void setModalResult(TModalResult r);
  bool isModal() const { return modal_; }
  // Closed by its close box or Escape while modal (or answered mrCancel
  // where it offers no Cancel button), the form answers as its OK does
  // (ShowModal gives mrOk): its command reads it and goes on. Else such a
  // closing is a Cancel, which ends the command.
  bool ClosingGoesOn = false;
  void Close();
  // The modal run with a real window: shown application-modal until
  // ModalResult is set or the form is hidden (the close box gives mrCancel).
  TModalResult runModalLoop();

  // When on, showing the form fits its client area to the visible controls,
  // with the margin its design keeps at the left and top (to its nearest
  // control, shown or not) repeated at the right and bottom.
  bool AutoSize = false;

  TControlScrollBar* HorzScrollBar() { return &horz_; }
  TControlScrollBar* VertScrollBar() { return &vert_; }
  // Client area never larger than this; larger content scrolls (0 = no cap).
  void setClientCap(int width, int height);

  // Moves the form, its top kept, beside other so that it covers none of
  // it: at its left, or at its right where the screen has no room at the left.
  // The form is then shown there rather than placed as below.
  void placeBeside(const TForm& other);
  // Every form but the main one goes, each time it is shown anew, inside the
  // screen's free area, off the main window's menu bar and over as little of
  // the other shown windows as there is room for; a form larger than the
  // area scrolls. Where there is no free place, the windows it covers move
  // aside if they find one. The main window opens at the area's top-left.
  void placeOnScreen();
  // Whether the form, shown anew, is still on its way to its place: the
  // window manager frames a window some moments after it is shown, and may
  // first put it elsewhere.
  bool findingItsPlace() const;

  TMainMenu* Menu() const { return menu_; }
  void setMenu(TMainMenu* menu);

  TCloseEvent OnClose;
  // Asked before the form closes. On the main form it is asked too when a
  // person closes it while a command runs; the main form closes only when
  // no command runs.
  TCloseQueryEvent OnCloseQuery;
  // A form a person may answer while a command runs (the question whether
  // to quit): its buttons and close box then act inside that command's
  // message pump, as on a modal form.
  bool AnswersDuringCommands = false;
  TNotifyEvent OnShow;
  TNotifyEvent OnActivate;
  TNotifyEvent OnHide;
  // After a person closed the form with its close box.
  TNotifyEvent OnCloseBox;
  // Keys that no control of the form took (Escape comes as VK_ESCAPE).
  // Unless it swallows them, Enter then presses the Default button and
  // Escape the Cancel button (TButton), or the close box of a modal form
  // that has one.
  TKeyPressEvent OnKeyPress;

  // A control about to be disabled or hidden hands the focus it holds to
  // the window itself rather than to the next control in tab order, which
  // may do something else entirely when Enter comes. Enter and Escape there
  // press the Default and Cancel buttons.
  void holdFocusFrom(const TControl* control);
  // After a click that took the focus from the button pressed (it disabled
  // or hid itself), the focus goes to the next step: the button again where
  // it is back, else the Default button, else the first control that takes
  // text; never to a button with another effect.
  void focusNextStep(const TControl* pressed);

  // What a dialog shows apart from the values its controls hold: its
  // caption and its controls' titles, tooltips, which are shown and
  // enabled, and the ranges of track bars and up-down buttons. Remembered
  // once the program has made its forms; put back, on a dialog that is not
  // on screen, when a command begins and ends, so that no command shows
  // what another left. Ticks, positions and typed text stay (a range put
  // back may still move a position into it). Windows that hold a result
  // between commands remember nothing.
  void rememberDesign();
  void restoreDesign();
  bool remembersDesign() const { return !design_.empty(); }
  // After a restore, and before the design is remembered: the form shows
  // what its ticks call for (controls that follow a check box or radio
  // button of its own).
  TNotifyEvent OnDesignRestored;
  // Writes every value label of the form from its track bar.
  void showValues();

  // Everything the form shows and holds now (vcl/FormRecord.h), but the
  // controls left out, and put back as recorded. No control's events run
  // while it is put back.
  std::unique_ptr<FormRecord> record(const std::set<const TControl*>& leftOut = {}) const;
  void restoreRecord(const FormRecord& record);
  // The record as the program made the form: remembered once the program
  // has made its forms, put back by File | Close, which starts a session as
  // the program starts. The controls in keptValues keep the values they
  // hold (a label its text, a track bar its range with its position);
  // everything else of theirs goes back too. Shown next, the form gives the
  // focus where it gave it when first shown.
  void rememberStart();
  void restoreStart(const std::set<const TControl*>& keptValues = {});
  // What the form keeps besides its controls (the choices its OK stored,
  // the picks made on its picture), recorded and put back with it.
  virtual std::any ownValues() const { return {}; }
  virtual void restoreOwnValues(const std::any&) {}
  // Only these controls (the form itself: its title) put back as the start
  // record holds them, their values too unless withValues is false (a
  // track bar then keeps its position, moved into its range). Their events
  // run, so that what follows a tick shows as the tick calls for.
  void restoreStartOf(const std::set<const TControl*>& controls, bool withValues = true);

  QWidget* container() const override;
  void scrollRangesChanged();
  // Gives the controls aligned to the client area its size.
  void alignControls();
  // What the window shows now (menu bar, client area, scroll bars) as a
  // 24-bit picture in the bitmap; false when it cannot be made.
  bool grabWindow(TBitmap* picture) const;

 private:
  TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
  TBorderStyle borderStyle_ = bsSizeable;
  TFormStyle formStyle_ = fsNormal;
  TModalResult modalResult_ = mrNone;
  bool modal_ = false;
  bool closedByBox_ = false;  // the modal run ended by the close box or Escape
  bool onTopWhileModal_ = false;  // a modal run comes above every window
  bool owned_ = false;            // not the main window: kept above it
  bool placedBeside_ = false;     // shown next where placeBeside put it
  bool placing_ = false;
  int roomWidth_ = 0, roomHeight_ = 0;  // most the window may take of the screen (0: no cap)
  int frameLeft_ = 0, frameTop_ = 0, frameWidth_ = 0, frameHeight_ = 0;  // what the window manager's frame adds
  int clientWidth_ = 0, clientHeight_ = 0;
  int capWidth_ = 0, capHeight_ = 0;
  int wantedWidth_ = 0, wantedHeight_ = 0;  // client size asked for, before the cap
  void applyClientSize();
  QSize windowSize() const;
  bool userSizeable() const { return borderStyle_ == bsSizeable || borderStyle_ == bsToolWindow; }
  QRect menuBarArea() const;
  QRect outerPlace() const;
  bool keepPlace();
  void placeAmongOthers(bool makeRoom);
  void moveFrameTo(QPoint corner);
  static bool encloses(const QWidget* w);
  void rememberFrame(const QWidget* w);
  bool surroundings(QRect& area, std::vector<QRect>& keepClear, std::vector<QRect>& others) const;
  void keepClearOfOthers();
  void fitToControls();
  void focusActiveControl();
  void forgetFocus();  // no control had the focus yet
  QWidget* focusedWidget() const;  // has the focus, or had it when last shown
  void focusAgain(QWidget* widget);
  void putBack(const FormRecord& record, const std::set<const TControl*>& keptValues);
  bool showsAsRecorded(const FormRecord& record) const;
  void keepAboveMainWindow();
  void closeBox();
  bool dialogKey(bool enter);
  TButton* markedButton(bool isDefault) const;  // the Default or Cancel button shown
  // A Cancel button on view: else the form's only way to cancel is to be closed.
  bool offersCancel() const;
  TControlScrollBar horz_, vert_;
  TMainMenu* menu_ = nullptr;
  struct ControlDesign {
    TControl* control;
    std::string caption, hint;
    bool captionIsTitle, visible, enabled;
    int min, max;
  };
  std::vector<ControlDesign> design_;
  std::unique_ptr<FormRecord> start_;
  struct Frame;
  Frame* frame_;
  friend class TControlScrollBar;
};

// For a form whose own values are one struct of them: puts the recorded
// struct back (TForm::restoreOwnValues).
template <class Values>
void putBackValues(Values& values, const std::any& recorded) {
  if (const auto* v = std::any_cast<Values>(&recorded)) values = *v;
}
