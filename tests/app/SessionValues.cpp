/*
 * Turns a Session into a map from member name to text, so that two sessions can be compared entry
 * by entry and a difference can be named. sessionValues lists the members through the macro V,
 * which takes the key from the member's spelling and the value from text. text picks the form by
 * the member's type at compile time and calls itself for array elements. Only listed members take
 * part, so a member added to Session needs its own V entry to be compared.
 */
#include "SessionValues.h"

#include <cstdio>
#include <string>
#include <type_traits>

#include "session/Session.h"

namespace {

// Taking the argument by reference keeps an array an array; by value it would decay to a pointer
// and print only as held or none. With if constexpr, only the branch that fits T is instantiated,
// so the others need not compile for that type.
template <class T>
std::string text(const T& v) {
  if constexpr (std::is_array_v<T>) {
    std::string all;
    // The comma goes before each element but the first. Testing all.empty() is enough for that
    // because no element gives an empty text: even an empty string yields its two quotes. Three
    // flags false, true, false become [false,true,false], and nested arrays nest their brackets.
    for (const auto& element : v) all += (all.empty() ? "" : ",") + text(element);
    return "[" + all + "]";
  } else if constexpr (std::is_pointer_v<T>) {
    // Addresses differ between two sessions even when their state agrees, so only null or not null
    // is told. Changed contents behind a held pointer do not show.
    return v ? "held" : "none";
  } else if constexpr (std::is_same_v<T, std::string>) {
    // The quotes make an empty string visible and keep a comma inside a name apart from the commas
    // between array elements.
    return "\"" + v + "\"";
  } else if constexpr (std::is_same_v<T, bool>) {
    // This must come before the last branch, where std::to_string would print a flag as 1 or 0.
    return v ? "true" : "false";
  } else if constexpr (std::is_floating_point_v<T>) {
    // The longest double in this format takes 24 characters, such as a sign, 17 digits, a point
    // and e-308, so 40 leaves room for the terminator.
    char buffer[40];
    // Seventeen significant digits tell any two different doubles apart; 0.1 prints as
    // 0.10000000000000001. Negative zero prints as -0 and so differs from 0, though == calls them
    // equal.
    std::snprintf(buffer, sizeof buffer, "%.17g", double(v));
    return buffer;
  } else {
    // Integers end up here. A char would print as its numeric code, and a type that does not
    // convert to a number fails to compile.
    return std::to_string(v);
  }
}

}  // namespace

// Works only where a Session named s is in scope. V(zoomFactor) becomes {"zoomFactor",
// text(s.zoomFactor)}, one key and value pair of the map.
#define V(member) {#member, text(s.member)}

// The map sorts by name, so the order of the entries below does not matter. A member listed twice
// keeps its first entry without any error. The result holds texts only, so it stays valid after s
// changes or is gone.
std::map<std::string, std::string> sessionValues(const Session& s) {
  return {
      V(fileNameSlots), V(extensionSlots), V(fileCounter), V(namesPastPanSlot), V(lastFileName), V(lastSaveFileName),
      V(outputBaseName), V(bandSlot1Rows), V(bandSlot1Columns), V(bandSlot2Rows),
      V(bandSlot2Columns), V(bandSlot3Rows), V(bandSlot3Columns), V(bandSlot4Rows),
      V(bandSlot4Columns), V(bandSlot5Rows), V(bandSlot5Columns), V(bandSlot6Rows),
      V(bandSlot6Columns), V(bandSlot7Rows), V(bandSlot7Columns), V(bandSlot8Rows),
      V(bandSlot8Columns), V(bandSlot9Rows), V(bandSlot9Columns), V(bandSlot10Rows),
      V(bandSlot10Columns), V(bandSlot11Rows), V(bandSlot11Columns), V(bandSlot12Rows),
      V(bandSlot12Columns), V(bandSlot13Rows), V(bandSlot13Columns), V(currentRows),
      V(currentColumns), V(panRows), V(panColumns), V(l1gBandSamples), V(l1gBandLines),
      V(l1gPanSamples), V(l1gPanLines), V(metaPanLines), V(metaPanSamples), V(metaBandLines),
      V(metaBandSamples), V(metaThermalLines), V(metaThermalSamples), V(rescaledRows),
      V(rescaledColumns), V(thumbnailWidth), V(thumbnailHeight), V(bandSlot1Words),
      V(bandSlot2Words), V(bandSlot3Words), V(bandSlot4Words), V(bandSlot5Words), V(bandSlot6Words),
      V(bandSlot7Words), V(bandSlot8Words), V(bandSlot9Words), V(bandSlot10Words),
      V(bandSlot1Bytes), V(bandSlot2Bytes), V(bandSlot3Bytes), V(bandSlot4Bytes), V(bandSlot5Bytes),
      V(bandSlot6Bytes), V(bandSlot7Bytes), V(bandSlot8Bytes), V(bandSlot9Bytes),
      V(bandSlot10Bytes), V(anaglyphBands), V(demElevations), V(floatBand), V(elevationValues),
      V(thumbnailPlanes), V(zoomBitmap), V(ownsSlot1Words), V(panSharpenArraysHeld),
      V(demWordsHeld), V(compression), V(photometric), V(bitsPerSample), V(bitsPerSampleCount),
      V(planarConfiguration), V(samplesPerPixel), V(tileWidth), V(gtModelType),
      V(modelTransformationCount), V(upperLeftX), V(upperLeftY), V(pixelScaleX), V(pixelScaleY),
      V(tiePointI), V(tiePointJ), V(tiePoints), V(tiePointCount), V(tiePointsHeld),
      V(modelTransformation), V(modelTransformationHeld), V(geoKeyBuffer), V(geoKeyBufferSize),
      V(freeGeoKeysAfterWrite), V(rgbGeoTiffSaved), V(projectedCsCode), V(extentScaleX1),
      V(extentScaleY1), V(extentScaleX2), V(extentScaleY2), V(extentCorners),
      V(informationMessagesOn), V(fileVerificationOff), V(largeFileThreshold), V(largeFileOpened),
      V(inMemoryPixelLimit), V(use8BitDisplayBitmaps), V(dataBitDepth), V(l1gMetadataOk),
      V(keepBoth8And16Bit), V(resampleFactor), V(inputBoxResetPending), V(inputBoxGrayscaleMode),
      V(decomposeAs8Bit), V(ajisaneSimpleMode), V(stretchKind), V(endMemberCount),
      V(calibrateWorldView2), V(calibrateEo1Ali), V(darkImageMode), V(hotThreeBandMode),
      V(colorCoverageRequested), V(fourierRowTrimmed), V(fourierColumnTrimmed),
      V(hsiTransformArgument), V(bandOrderReversed), V(installedMemoryKb), V(freeMemoryKb),
      V(totalPagingKb), V(freePagingKb), V(totalVirtualKb), V(freeVirtualKb), V(imageFormShown),
      V(rgbComparisonKept), V(colorImageShown), V(zoomFactor), V(zoomFirstStep), V(zoomSourceForm),
      V(zoomPointPicked), V(zoomSourceIsRgb), V(zoomImageClicked), V(spectralZoomMode),
      V(panResultDoubled), V(panResultTripled), V(panResultQuadrupled), V(panResultSextupled),
      V(panSizedResultShown), V(grayscaleResultWindow), V(registrationResultShown),
      V(gcpRegistrationResultShown), V(geocoverDecomposed), V(floatElevationShown),
      V(plotWindowShown), V(spectralResultShown), V(unmixingResultShown), V(resizeResultShown),
      V(hotThreeBandShown), V(hotSixBandShown), V(hotSevenBandShown), V(hotEightBandShown),
      V(vegetationIndexFileSize), V(vegetationIndexSizePending), V(histogramOutputShown),
      V(histogramReferenceShown), V(histogramInputShown), V(colorImageBoxLeftShown), V(oneBandSubsetActive),
      V(threeBandSubsetShown), V(fourBandSubsetActive), V(fiveBandSubsetActive),
      V(sixBandSubsetActive), V(fourBandSubsetLoaded), V(threeBandSubsetPending),
      V(sixBandSubsetPending), V(resetSubsetCornersOnClose), V(batchSubsetSelected),
      V(batchSubsetRunning), V(solverReportEnabled), V(demRows), V(demColumns), V(demLatitude),
      V(demLongitude), V(demLatitudeSign), V(demLongitudeSign), V(pan16BitResultHeld),
      V(histogramStretchKind), V(scratchColorPixelLimit),
      V(fourBandResizeShown), V(tiffProbeRefused), V(sourceGeoreferenced),
      V(demLongitudeHemisphere), V(demLatitudeHemisphere), V(splitBitShift),
  };
}
