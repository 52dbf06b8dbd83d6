#pragma once
// Band files written by libtiff and the answers to the point-spectrum dialogs.
#include <functional>
#include <string>
#include <vector>

class Harness;

// count one-band GeoTIFFs "<stem>k.tif" (k from 1), rows x columns, bits
// deep, sample(band, row, column) each.
std::vector<std::string> writePointBands(Harness& h, const std::string& stem, int count, int rows, int columns,
                                         int bits, const std::function<unsigned(int, int, int)>& sample);
// A fresh session with the information messages off.
void freshPointSession(Harness& h);
// The band display dialog answered: single band n (n > 0), or the
// composite of the boxes clicked in this order.
void answerBandDialog(Harness& h, int singleBand, const std::vector<int>& composite = {});
// The parameter form answered for Landsat 7 ETM+: sun elevation and day.
void answerLandsatSunAndDay(Harness& h, int sunElevation, int day);
// The texts of the messages shown from index from on.
std::vector<std::string> messageTexts(const Harness& h, size_t from = 0);
// Landsat 7 ETM+ top-of-atmosphere reflectance of a DN of band 1-5 or 7, for
// days 1-32, 167-182 and 350-365 only.
float etmReflectance(unsigned dn, int bandNumber, int sunElevation, int day);
