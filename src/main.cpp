#include <exception>

#include "app/ScratchFiles.h"
#include "app/Startup.h"
#include "platform/ScratchFolder.h"
#include "vcl/Application.h"

int main(int argc, char** argv) {
  // This copy's own scratch folder, before any form may use it.
  claimScratchFolder(programScratchFiles());
  TApplication application(argc, argv);
  try {
    Application->Initialize();
    Application->Title = "TESSAVIR";
    createApplicationForms();
    Application->Run();
  } catch (const std::exception& e) {
    Application->ShowException(e);
  }
  return 0;
}
