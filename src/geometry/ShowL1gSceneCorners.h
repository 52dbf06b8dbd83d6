#pragma once
// A scene's corners as the subset dialog and the windows take them.
#include "formats/l1g/L1gSceneMetadata.h"

// The hemisphere and the corners (those whose text is a number) into the
// subset dialog's map fields and the gray and RGB windows, and the label
// under the readouts.
void showL1gSceneCorners(const L1gSceneCorners& corners);
