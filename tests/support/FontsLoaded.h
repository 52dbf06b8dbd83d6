#pragma once
// Loads the platform's fonts for a new application at once, outside the
// leak check: the font library keeps its configuration to the end of the
// process, and a leak report about it would be looked up (symbolised) at
// the end of every test process.
#include <QFontDatabase>
#include <QStringList>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define TESSAVIR_TESTS_LEAK_CHECKED 1
#endif
#endif

inline void loadFontsOutsideTheLeakCheck() {
#ifdef TESSAVIR_TESTS_LEAK_CHECKED
  __lsan::ScopedDisabler notChecked;
#endif
  QFontDatabase::families();
}
