// Spectral Analysis | Read Spectrum from USGS / ASTER ASCII File: the
// spectrum of the file in slot 1 into the criteria track bars.
#include "app/CommandRun.h"
#include "app/MainWindow.h"
#include "formats/l1g/L1gMetafileParser.h"
#include "formats/spectral_library/SpectrumModes.h"
#include "spectral/analyzer/SpectrumToCriteria.h"

// Fills the criteria form from the spectrum file in slot 1, using the band set that the mode
// number selects. An unknown mode returns before a parser exists, so the one-band menus are
// disabled but no track bar moves.
void TMainWindow::readSpectralLibraryFile(unsigned mode) {
  disableOneBandMenus();
  const SpectrumMode* spectrum = spectrumMode(mode);
  if (!spectrum) return;
  // One parser serves one read. readSpectrumIntoCriteria closes the metafile itself before it
  // returns, so only the object is left to delete here.
  l1gMetafileParser = new L1G_METAFILE_PARSER;
  // The criteria form, filled for the analyzer run to come, is the result.
  readOrSay([&] { return spectral_library::readSpectrumIntoCriteria(*l1gMetafileParser, *spectrum, fileNameSlots[0]); },
            spectral_library::openProblem);
  // The member is cleared straight after the delete so that it does not keep pointing at freed
  // memory.
  delete l1gMetafileParser;
  l1gMetafileParser = nullptr;
}

// The menu handlers differ only in the mode number, which must match the entry that spectrumMode
// returns. The numbers do not follow the menu order: the Landsat 8 entries use 15 and 16 in the
// middle of the list.
void TMainWindow::LandsatSixBandClick(TObject*) { readSpectralLibraryFile(1); }
void TMainWindow::LandsatSevenBandClick(TObject*) { readSpectralLibraryFile(2); }
void TMainWindow::Landsat8EightBands1Click(TObject*) { readSpectralLibraryFile(15); }
void TMainWindow::ASTERSixSWIRBandsClick(TObject*) { readSpectralLibraryFile(3); }
void TMainWindow::ASTERNineVNIRplusSWIRBandsClick(TObject*) { readSpectralLibraryFile(4); }
void TMainWindow::SPOTFourBandsClick(TObject*) { readSpectralLibraryFile(5); }
void TMainWindow::EO1ALINineBandsClick(TObject*) { readSpectralLibraryFile(6); }
void TMainWindow::WorldView2NineBandsClick(TObject*) { readSpectralLibraryFile(7); }
void TMainWindow::LandsatETMSixBands1Click(TObject*) { readSpectralLibraryFile(8); }
void TMainWindow::LandsatETMSevenBands1Click(TObject*) { readSpectralLibraryFile(9); }
void TMainWindow::Landsat8EightBands2Click(TObject*) { readSpectralLibraryFile(16); }
void TMainWindow::ASTERSixSWIRBands1Click(TObject*) { readSpectralLibraryFile(10); }
void TMainWindow::ASTERNineVNIRPlusSWIRBands1Click(TObject*) { readSpectralLibraryFile(11); }
void TMainWindow::SPOTFourBands1Click(TObject*) { readSpectralLibraryFile(12); }
void TMainWindow::EO1ALINineBands1Click(TObject*) { readSpectralLibraryFile(13); }
void TMainWindow::WorldView2EightBands1Click(TObject*) { readSpectralLibraryFile(14); }
