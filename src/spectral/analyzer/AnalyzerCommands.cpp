// The Spectral Analysis and Change Analysis commands: each shows its band
// order hint, disables its menu group where it has one, and runs one of the
// two analyzer engines with its mode.
#include <map>
#include <stdexcept>
#include <string>

#include "app/MainWindow.h"

namespace {

// The engine decides how analysisType is read, because both engines use some of the same numbers:
// 301 is EuclideanDistance2 on multiBand and ManualInput3 on fourBand, and 8 and 9 are also used
// on both. A command is therefore identified by engine and number together.
enum class Engine { multiBand, fourBand };
// When the command disables its menu group.
enum class Moment { never, beforeHint, beforeEngine, afterEngine };

// AnalyzerCommand::hint indexes this array directly. Entry 0 only fills the place, so that hints
// count from 1; no command uses it. Long texts are split into adjacent literals, which the
// compiler joins. A comma lost between two entries would therefore merge them and move each later
// hint down by one, without a compile error. Append new texts at the end and raise the size, or
// renumber the table.
const char* const hints[19] = {
    "",
    "This utility wants Landsat bands 1, 2, 3, 4, 5 and 7, or Landsat bands 1,2,3,4,5,6 and 7 in the specified "
    "order.",
    "This utility wants Landsat bands 1, 2, 3, 4, 5 and 7 in the specified order.",
    "This utility wants Landsat Reflectance bands 1, 2, 3, 4, 5 and 7, or Landsat bands 1,2,3,4,5,6 and 7 in the "
    "specified order.",
    "This utility wants Landsat Reflectance bands 1, 2, 3, 4, 5 and 7, or Landsat bands 1,2,3,4,5,6, 7 and 9 in "
    "the specified order.",
    "This utility wants Landsat 8 bands 1, 2, 3, 4, 5, 6, 7 and 8, in the specified order.",
    "This utility wants SPOT bands 1, 2, 3 and 4 in the specified order.",
    "This utility wants ASTER SWIR bands 4,5,6,7,8,9 in the specified order.",
    "This utility wants ASTER SWIR bands 1,2,3,4,5,6,7,8,9 in the specified order.",
    "This utility wants one bundled ASTER HDF file with SWIR bands 4,5,6,7,8,9.",
    "This utility wants WorldView-2 bands 1,2,3,4,5,6,7 snd 8 in the specified order.",
    "This utility wants EO-1 ALI bands 2,3,4,5,6,7,8,9,10 in the specified order.",
    "This utility wants NAIP DN bands 1, 2, 3 and 4 in that order.",
    "This utility wants Sequoia bands Green, NIR, Red and REG in the specified order.",
    "This utility wants Red Edge bands Blue, Green, NIR, Red and REG in the specified order.",
    "This utility wants one bundled RapidEye GeoTiff file with bands 1,2,3,4,5.",
    "This utility wants one bundled MODIS HDF file with bands 1,2,3,4,5, 6 and 7.",
    "This utility wants two groups of Landsat bands 1, 2, 3, 4, 5 and 7 (Group 1) and bands 1, 2, 3, 4, 5 and 7 "
    "(Group 2) in that exact order.",
    "This utility wants two groups of 16-bit Landsat reflectance bands 1, 2, 3, 4, 5 and 7 (Group 1) and bands 1, "
    "2, 3, 4, 5 and 7 (Group 2) in that exact order."};

// The table fills this struct by position, so the member order is part of the table's format.
// analysisType and hint are both int, and swapping them in a row would still compile.
struct AnalyzerCommand {
  Engine engine;
  // Handed unchanged to the chosen engine; nothing in runCommand interprets it.
  int analysisType;
  int hint;         // 1 to 18
  bool hintAlways;  // shown whatever System | Information Messages says
  // Null exactly in the rows whose moment is never. The two must change together, because
  // runCommand calls through this pointer without testing it.
  void (TMainWindow::*disableGroup)();
  // Picks which one of the three disableAt calls in runCommand takes effect. Most rows that have a
  // group use beforeEngine; only EO1EuclideanDistance uses beforeHint and only ManualInput3 uses
  // afterEngine.
  Moment moment;
};

using W = TMainWindow;
// In the table, A sends a command to spectralAnalyzer and B sends it to fourBandSpectralAnalyzer.
constexpr Engine A = Engine::multiBand, B = Engine::fourBand;
constexpr Moment never = Moment::never;

// By menu item.
const std::map<std::string, AnalyzerCommand> commands = {
    {"Manual3", {B, 2304, 14, true, &W::disableFiveBandMenus, Moment::beforeEngine}},
    {"Euclidian1", {B, 2303, 14, true, &W::disableFiveBandMenus, Moment::beforeEngine}},
    {"SpectralAngle6", {B, 2305, 14, true, &W::disableFiveBandMenus, Moment::beforeEngine}},
    {"ManualInput3", {B, 301, 13, true, &W::disableFourBandMenus, Moment::afterEngine}},
    {"E1", {B, 1302, 13, true, &W::disableFourBandMenus, Moment::beforeEngine}},
    {"SpectralAngle5", {B, 1303, 13, true, &W::disableFourBandMenus, Moment::beforeEngine}},
    {"LandsatManualInput", {A, 1, 1, false, nullptr, never}},
    {"LandsatDNEuclidianDistance", {A, 5, 1, true, nullptr, never}},
    {"SpectralAngleMapper1", {A, 500, 2, true, nullptr, never}},
    {"LandsatReflectanceManual", {A, 3, 3, true, nullptr, never}},
    {"LandsatReflectanceEuclidean", {A, 7, 3, true, nullptr, never}},
    {"SpectralAngleMapper2", {A, 700, 3, true, nullptr, never}},
    {"ManualInput1", {A, 302, 3, true, nullptr, never}},
    {"EuclideanDistance2", {A, 301, 4, true, nullptr, never}},
    {"SpectralAngle1", {A, 303, 5, true, nullptr, never}},
    {"SPOTManualMethod", {B, 8, 6, false, nullptr, never}},
    {"SPOTEuclideanDistance", {B, 9, 6, false, nullptr, never}},
    {"SPOTSpectralAngle1", {B, 900, 6, false, nullptr, never}},
    {"ManualInputASTER", {A, 2, 7, false, nullptr, never}},
    {"EuclidianDistanceASTER", {A, 6, 7, false, nullptr, never}},
    {"SpectralAngle2", {A, 600, 7, false, nullptr, never}},
    {"NineASTERManual", {A, 22, 8, false, &W::disableNineBandMenus, Moment::beforeEngine}},
    {"NineASTEREuclidean", {A, 66, 8, false, &W::disableNineBandMenus, Moment::beforeEngine}},
    {"ManualInput2", {A, 222, 9, false, nullptr, never}},
    {"EuclideanDistance3", {A, 666, 9, false, nullptr, never}},
    {"WorldView2ManualMethod", {A, 9, 10, false, nullptr, never}},
    {"WorldView2EuclidianDistance", {A, 10, 10, false, nullptr, never}},
    {"ManualMethod1", {A, 99, 10, false, &W::disableEightBandMenus, Moment::beforeEngine}},
    {"EuclideanDistance1", {A, 100, 10, false, &W::disableEightBandMenus, Moment::beforeEngine}},
    {"EO1ManualMethod", {A, 4, 11, false, nullptr, never}},
    {"EO1EuclideanDistance", {A, 8, 11, false, &W::disableNineBandMenus, Moment::beforeHint}},
    {"NAIPManualMethod1", {B, 45, 12, false, nullptr, never}},
    {"NAIPEuclideanDistance1", {B, 44, 12, false, nullptr, never}},
    {"NAIPSpectralAngle1", {B, 440, 12, false, nullptr, never}},
    {"Manual1", {A, 224, 15, false, &W::disableOneBandMenus, Moment::beforeEngine}},
    {"EuclideanDistance4", {A, 227, 15, false, &W::disableOneBandMenus, Moment::beforeEngine}},
    {"SpectralAngle3", {A, 228, 15, false, &W::disableOneBandMenus, Moment::beforeEngine}},
    {"Manual2", {A, 1002, 16, false, &W::disableOneBandMenus, Moment::beforeEngine}},
    {"EuclideanDistance5", {A, 1001, 16, false, &W::disableOneBandMenus, Moment::beforeEngine}},
    {"SpectralAngle4", {A, 1003, 16, false, &W::disableOneBandMenus, Moment::beforeEngine}},
    {"N12FileEuclideanDistance1", {A, 200, 17, false, nullptr, never}},
    {"N12FileEuclideanDistance16bit1", {A, 201, 18, false, nullptr, never}},
};

// Looks the item up, then goes through hint and engine in that order, with the menu group disabled
// at the one point its row names. ManualInput3, for example, shows hint 13, runs
// fourBandSpectralAnalyzer(301) and only then calls disableFourBandMenus.
void runCommand(TMainWindow& w, const char* item) {
  const auto found = commands.find(item);
  // Reached only when the string in an ANALYZER_COMMAND line has no equal key in the table. The
  // compiler can't see such a mismatch, so it appears on the first click, before any hint is shown
  // or menu disabled.
  if (found == commands.end()) throw std::logic_error(std::string("No analyzer command for ") + item);
  const AnalyzerCommand& c = found->second;
  // Called once for each of the three moments. A row holds a single moment, so at most one call
  // fires. No call passes Moment::never, which is what keeps the null disableGroup of those rows
  // from being called.
  auto disableAt = [&](Moment moment) {
    if (c.moment == moment) (w.*c.disableGroup)();
  };
  disableAt(Moment::beforeHint);
  // LandsatManualInput and LandsatDNEuclidianDistance share hint 1, but with informationMessagesOn
  // false only the second still shows it, because its hintAlways is set.
  if (c.hintAlways || w.informationMessagesOn) ShowMessage(hints[c.hint]);
  disableAt(Moment::beforeEngine);
  // No result is taken from either engine, so the steps after it run whatever the analysis came
  // to, as long as it returns normally.
  if (c.engine == Engine::multiBand)
    w.spectralAnalyzer(c.analysisType);
  else
    w.fourBandSpectralAnalyzer(c.analysisType);
  // An exception leaving the engine skips this call, so an afterEngine group then stays as it was,
  // whereas a beforeEngine group has already been disabled.
  disableAt(Moment::afterEngine);
}

}  // namespace

// Defines the member function that TMainWindow must already declare. The sender is ignored, since
// the item string alone selects the row. That string is written out separately from the handler
// name, so it must match a table key letter for letter.
#define ANALYZER_COMMAND(handler, item) \
  void TMainWindow::handler(TObject*) { runCommand(*this, item); }

// One handler for each table row, in the table's order, named as the key plus Click. A new command
// needs a row above, a line here and a declaration in TMainWindow.
ANALYZER_COMMAND(Manual3Click, "Manual3")
ANALYZER_COMMAND(Euclidian1Click, "Euclidian1")
ANALYZER_COMMAND(SpectralAngle6Click, "SpectralAngle6")
ANALYZER_COMMAND(ManualInput3Click, "ManualInput3")
ANALYZER_COMMAND(E1Click, "E1")
ANALYZER_COMMAND(SpectralAngle5Click, "SpectralAngle5")
ANALYZER_COMMAND(LandsatManualInputClick, "LandsatManualInput")
ANALYZER_COMMAND(LandsatDNEuclidianDistanceClick, "LandsatDNEuclidianDistance")
ANALYZER_COMMAND(SpectralAngleMapper1Click, "SpectralAngleMapper1")
ANALYZER_COMMAND(LandsatReflectanceManualClick, "LandsatReflectanceManual")
ANALYZER_COMMAND(LandsatReflectanceEuclideanClick, "LandsatReflectanceEuclidean")
ANALYZER_COMMAND(SpectralAngleMapper2Click, "SpectralAngleMapper2")
ANALYZER_COMMAND(ManualInput1Click, "ManualInput1")
ANALYZER_COMMAND(EuclideanDistance2Click, "EuclideanDistance2")
ANALYZER_COMMAND(SpectralAngle1Click, "SpectralAngle1")
ANALYZER_COMMAND(SPOTManualMethodClick, "SPOTManualMethod")
ANALYZER_COMMAND(SPOTEuclideanDistanceClick, "SPOTEuclideanDistance")
ANALYZER_COMMAND(SPOTSpectralAngle1Click, "SPOTSpectralAngle1")
ANALYZER_COMMAND(ManualInputASTERClick, "ManualInputASTER")
ANALYZER_COMMAND(EuclidianDistanceASTERClick, "EuclidianDistanceASTER")
ANALYZER_COMMAND(SpectralAngle2Click, "SpectralAngle2")
ANALYZER_COMMAND(NineASTERManualClick, "NineASTERManual")
ANALYZER_COMMAND(NineASTEREuclideanClick, "NineASTEREuclidean")
ANALYZER_COMMAND(ManualInput2Click, "ManualInput2")
ANALYZER_COMMAND(EuclideanDistance3Click, "EuclideanDistance3")
ANALYZER_COMMAND(WorldView2ManualMethodClick, "WorldView2ManualMethod")
ANALYZER_COMMAND(WorldView2EuclidianDistanceClick, "WorldView2EuclidianDistance")
ANALYZER_COMMAND(ManualMethod1Click, "ManualMethod1")
ANALYZER_COMMAND(EuclideanDistance1Click, "EuclideanDistance1")
ANALYZER_COMMAND(EO1ManualMethodClick, "EO1ManualMethod")
ANALYZER_COMMAND(EO1EuclideanDistanceClick, "EO1EuclideanDistance")
ANALYZER_COMMAND(NAIPManualMethod1Click, "NAIPManualMethod1")
ANALYZER_COMMAND(NAIPEuclideanDistance1Click, "NAIPEuclideanDistance1")
ANALYZER_COMMAND(NAIPSpectralAngle1Click, "NAIPSpectralAngle1")
ANALYZER_COMMAND(Manual1Click, "Manual1")
ANALYZER_COMMAND(EuclideanDistance4Click, "EuclideanDistance4")
ANALYZER_COMMAND(SpectralAngle3Click, "SpectralAngle3")
ANALYZER_COMMAND(Manual2Click, "Manual2")
ANALYZER_COMMAND(EuclideanDistance5Click, "EuclideanDistance5")
ANALYZER_COMMAND(SpectralAngle4Click, "SpectralAngle4")
ANALYZER_COMMAND(N12FileEuclideanDistance1Click, "N12FileEuclideanDistance1")
ANALYZER_COMMAND(N12FileEuclideanDistance16bit1Click, "N12FileEuclideanDistance16bit1")
