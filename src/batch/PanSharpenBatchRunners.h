#pragma once
#include "batch/BatchGroup.h"

// The batch pan-sharpening runners: blue, green, red, pan (and near infrared
// for the five-file ones) of one scene into one RGB output file.
bool runBatchStandardFourFile(TForm11& form, const BatchGroup& group);
bool runBatchXiongFiveFile(TForm11& form, const BatchGroup& group);
bool runBatchAjisaneFiveFile(TForm11& form, const BatchGroup& group);
