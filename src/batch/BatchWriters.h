#pragma once
#include <string>
#include <vector>

class TForm11;
enum class OutputNameRule;

// The name of a run's output: text inserted before the output base's last
// four characters, in the file-name part only.
std::string batchOutputName(const std::string& basePath, const std::string& text);

// The files the writers of a run of `groups` groups would name that are,
// by identity, files of the batch list or other files the session reads: a
// run with any of them must not start.
std::vector<std::string> batchOutputsThatAreInputs(const TForm11& form, OutputNameRule rule,
                                                   int groups);
// Whether a run of `groups` groups may start: the files its writers would
// name are not there yet, or the person agrees to their replacement.
// alreadyThere gets the names found.
bool batchOutputsConfirmed(const TForm11& form, OutputNameRule rule, int groups,
                           std::vector<std::string>& alreadyThere);

// The writers of one run. Each builds outputPath from outputBasePath and says
// whether the file was written; a failure leaves no file, keeps the scratch
// planes and logs the group as failed.
bool saveRgbJpegFromWindow(TForm11& form);   // the RGB window's picture, run number inserted
bool saveRgbPngFromWindow(TForm11& form);    // the same as PNG
bool saveRgbJpegFromScratch(TForm11& form);  // the r, g, b scratch planes, run number inserted
bool saveRgbPngFromScratch(TForm11& form);
bool saveRgbGeoTiffRun(TForm11& form);  // "-" and the run number inserted
// The gray image window's band: "-" and gapOutputBandNumber inserted.
bool saveBandGeoTiffRun(TForm11& form);
// One band as a gray picture: "-" and gapOutputBandNumber inserted.
bool saveGrayJpegRun(TForm11& form, unsigned char** band, int rows, int columns);
bool saveGrayPngRun(TForm11& form, unsigned char** band, int rows, int columns);
