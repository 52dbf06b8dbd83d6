#pragma once
#include <string>

#include "vcl/Component.h"
#include "vcl/Font.h"

class QObject;
class QWidget;
class TWinControl;
class TForm;

// A visible element placed on a parent at a position. The Qt widget behind
// it is created by the concrete class; this layer keeps the values the
// program reads back (position, caption, state) in plain members.
class TControl : public TComponent {
 public:
  TControl(TWinControl* parent, const std::string& name);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  TForm* ParentForm() const;  // the form this control sits on (itself for a form)

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void setLeft(int v) { setBounds(v, top_, width_, height_); }
  void setTop(int v) { setBounds(left_, v, width_, height_); }
  void setWidth(int v) { setBounds(left_, top_, v, height_); }
  void setHeight(int v) { setBounds(left_, top_, width_, v); }
  virtual void setBounds(int left, int top, int width, int height);
  // alClient: the control fills its form's client area and follows it.
  TAlign Align() const { return align_; }
  void setAlign(TAlign align);

  // Own visibility as set; Showing() also needs every parent visible.
  bool Visible() const { return visible_; }
  virtual void setVisible(bool v);
  void Show() { setVisible(true); }
  void Hide() { setVisible(false); }
  bool Showing() const;

  // Own enabled state as set; a disabled parent disables its children.
  bool Enabled() const { return enabled_; }
  virtual void setEnabled(bool v);

  const std::string& Caption() const { return caption_; }
  virtual void setCaption(const std::string& text);

  const std::string& Hint() const { return hint_; }
  void setHint(const std::string& text);
  bool ShowHint = true;

  TFont* Font() { return &font_; }
  void fontChanged();  // apply Font() to the widget after changing it
  // clDefault until a colour is set; setting clDefault gives the
  // platform's colours back.
  TColor Color() const { return color_; }
  void setColor(TColor c);
  TCursor Cursor() const { return cursor_; }
  void setCursor(TCursor c);

  void Repaint();
  void Refresh() { Repaint(); }
  void Invalidate() { Repaint(); }
  void BringToFront();
  // Takes the keyboard; a box of text comes with its text selected, so
  // that what is typed replaces it.
  void SetFocus();

  // Fits the control to its content where it sizes itself (a label's AutoSize).
  virtual void adjustBounds() {}

  // A person's click on the control: what the widget does on a real click.
  virtual void Click();

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnEnter;  // only when the user moves the focus here
  TNotifyEvent OnExit;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;

  QWidget* widget() const { return widget_; }

 protected:
  // For windows, which have an owner but no parent.
  TControl(TComponent* owner, TWinControl* parent, const std::string& name);
  // Called by constructors of concrete controls once the widget exists.
  void attachWidget(QWidget* widget);
  void destroyWidget();  // deletes the widget, and with it the children's
  void fireClick() {
    if (OnClick) OnClick(this);
  }
  virtual void applyCaption();

  TWinControl* parent_;
  QWidget* widget_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TAlign align_ = alNone;
  bool visible_ = true;
  bool enabled_ = true;
  std::string caption_;
  std::string hint_;
  TFont font_;
  TColor color_ = clDefault;
  TCursor cursor_ = crDefault;
  QObject* events_ = nullptr;  // forwards the widget's focus and double clicks

 private:
  void forgetWidgets();
  void applyPalette();
  bool fontColourSet_ = false;
  friend class TWinControl;
};

// A control that holds other controls.
class TWinControl : public TControl {
 public:
  TWinControl(TWinControl* parent, const std::string& name);
  ~TWinControl() override;
  // Where children's widgets are placed (the group's inside, a form's client area).
  virtual QWidget* container() const;
  int ControlCount() const { return int(children_.size()); }
  TControl* Controls(int i) const { return children_[size_t(i)]; }

 protected:
  TWinControl(TComponent* owner, TWinControl* parent, const std::string& name);
  std::vector<TControl*> children_;
  friend class TControl;
};
