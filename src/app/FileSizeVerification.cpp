// The main window's size-check wrappers: every command checks its band files
// the same way, on the controller it is running.
#include "app/MainWindow.h"
#include "raster/tiff/GeotiffFileController.h"

namespace {
// A caller without a controller of its own still gets its check.
template <class Check>
bool onCurrentController(Check check) {
  // The check runs on the running command's controller when there is one, so whatever the check
  // stores stays with that command.
  if (geotiffFileController) return check(*geotiffFileController);
  // This one lives only until the return and is not put into the global pointer; anything the
  // check leaves in it is dropped, and only the bool survives.
  GEOTIFF_FILE_CONTROLLER temporary;
  return check(temporary);
}
}  // namespace

// The result is the controller's own answer, passed back unchanged, as in the wrappers below.
bool TMainWindow::verifyFileSizes3(const std::string& file1, const std::string& file2,
                                   const std::string& file3) {
  // Capturing by reference is enough because the lambda runs before this call returns and is not
  // kept.
  return onCurrentController([&](GEOTIFF_FILE_CONTROLLER& c) {
    // The pointers belong to the caller's strings and hold only while those strings live
    // unchanged.
    return c.checkBandFileSizes3(file1.c_str(), file2.c_str(), file3.c_str());
  });
}

// An empty name arrives at the controller as an empty C string, never as a null pointer.
bool TMainWindow::verifyFileSizes4(const std::string& file1, const std::string& file2,
                                   const std::string& file3, const std::string& file4) {
  return onCurrentController([&](GEOTIFF_FILE_CONTROLLER& c) {
    return c.checkBandFileSizes4(file1.c_str(), file2.c_str(), file3.c_str(), file4.c_str());
  });
}

bool TMainWindow::verifyFileSizes5(const std::string& file1, const std::string& file2,
                                   const std::string& file3, const std::string& file4,
                                   const std::string& file5) {
  return onCurrentController([&](GEOTIFF_FILE_CONTROLLER& c) {
    return c.checkBandFileSizes5(file1.c_str(), file2.c_str(), file3.c_str(), file4.c_str(),
                                 file5.c_str());
  });
}

bool TMainWindow::verifyFileSizes6(const std::string& file1, const std::string& file2,
                                   const std::string& file3, const std::string& file4,
                                   const std::string& file5, const std::string& file6) {
  return onCurrentController([&](GEOTIFF_FILE_CONTROLLER& c) {
    return c.checkBandFileSizes6(file1.c_str(), file2.c_str(), file3.c_str(), file4.c_str(),
                                 file5.c_str(), file6.c_str());
  });
}

// The parameters share one type, so the compiler cannot notice two swapped names; they must be
// handed on in declared order.
bool TMainWindow::verifyFileSizes8(const std::string& file1, const std::string& file2,
                                   const std::string& file3, const std::string& file4,
                                   const std::string& file5, const std::string& file6,
                                   const std::string& file7, const std::string& file8) {
  return onCurrentController([&](GEOTIFF_FILE_CONTROLLER& c) {
    return c.checkBandFileSizes8(file1.c_str(), file2.c_str(), file3.c_str(), file4.c_str(),
                                 file5.c_str(), file6.c_str(), file7.c_str(), file8.c_str());
  });
}

bool TMainWindow::verifyFileSizes9(const std::string& file1, const std::string& file2,
                                   const std::string& file3, const std::string& file4,
                                   const std::string& file5, const std::string& file6,
                                   const std::string& file7, const std::string& file8,
                                   const std::string& file9) {
  return onCurrentController([&](GEOTIFF_FILE_CONTROLLER& c) {
    return c.checkBandFileSizes9(file1.c_str(), file2.c_str(), file3.c_str(), file4.c_str(),
                                 file5.c_str(), file6.c_str(), file7.c_str(), file8.c_str(),
                                 file9.c_str());
  });
}

// Differs from verifyFileSizes4 only in calling the Brief check; the choice of controller is the
// same.
bool TMainWindow::verifyLandsatFileSizes4(const std::string& file1, const std::string& file2,
                                          const std::string& file3, const std::string& file4) {
  return onCurrentController([&](GEOTIFF_FILE_CONTROLLER& c) {
    return c.checkBandFileSizes4Brief(file1.c_str(), file2.c_str(), file3.c_str(), file4.c_str());
  });
}
