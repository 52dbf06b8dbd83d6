/*
 * Starts the global pointer at null and captions the form.
 */
#include "spectral/analyzer/Form52.h"

TForm52* Form52 = nullptr;

TForm52::TForm52(TComponent* owner) : TForm(owner, "Form52") {
  setCaption("Sequoia Input Form");
}
