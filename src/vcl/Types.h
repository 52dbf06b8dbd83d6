#pragma once
// Basic value types of the GUI layer: colours, modal results, cursors,
// pixel formats, pen modes, mouse buttons and shift states.
#include <cstdint>
#include <functional>
#include <string>

// Colour as 0x00BBGGRR.
using TColor = uint32_t;
constexpr TColor clBlack = 0x000000, clWhite = 0xFFFFFF, clRed = 0x0000FF,
                 clLime = 0x00FF00, clGreen = 0x008000, clBlue = 0xFF0000,
                 clYellow = 0x00FFFF, clAqua = 0xFFFF00, clFuchsia = 0xFF00FF,
                 clGray = 0x808080, clSilver = 0xC0C0C0, clNavy = 0x800000,
                 clMaroon = 0x000080, clPurple = 0x800080, clBtnFace = 0xF0F0F0;
// No colour of its own: the control paints as the platform paints it.
constexpr TColor clDefault = 0x20000000;
inline TColor RGBColor(int r, int g, int b) {
  return TColor(r & 255) | (TColor(g & 255) << 8) | (TColor(b & 255) << 16);
}
inline int GetRValue(TColor c) { return int(c & 255); }
inline int GetGValue(TColor c) { return int((c >> 8) & 255); }
inline int GetBValue(TColor c) { return int((c >> 16) & 255); }

using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4,
                       mrIgnore = 5, mrYes = 6, mrNo = 7, mrClose = 8;

// Message box flags and answers (same values as the classic message box).
// Return presses the first button, or the second with MB_DEFBUTTON2.
constexpr int MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
              MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30,
              MB_ICONINFORMATION = 0x40, MB_DEFBUTTON2 = 0x100;
constexpr int IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7;

enum TCursor { crDefault = 0, crHourGlass = -11, crCross = -3 };
enum TPixelFormat { pfDevice, pf8bit, pf24bit };
enum TPenMode { pmCopy, pmXor, pmNotXor };
enum TBrushStyle { bsSolid, bsClear };
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TBorderStyle { bsSizeable, bsSingle, bsDialog, bsToolWindow, bsNone };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TAlign { alNone, alClient };

// Shift state bits.
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16,
                      ssMiddle = 32, ssDouble = 64;

// Border icons bits.
using TBorderIcons = unsigned;
constexpr TBorderIcons biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8;

class TObject;
using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
constexpr char VK_ESCAPE = 27;

struct TPoint {
  int x = 0, y = 0;
};
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Base of every object of the layer.
class TObject {
 public:
  virtual ~TObject() = default;
};
