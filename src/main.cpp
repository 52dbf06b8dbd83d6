#include <exception>

#include "app/Startup.h"
#include "vcl/Application.h"

int main(int argc, char** argv) {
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
