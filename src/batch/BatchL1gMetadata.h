#pragma once
#include <string>

class TForm11;

// The L1G metadata file of the group being started (found from the list entry
// 3 places before metadataCursor, 4 for the pan-sharpening runners): sizes,
// corners and code into the form, the windows and the session, and the
// session's 24-byte GeoKey directory. When it cannot be read the band size
// is asked for by hand. False when no usable band size came of it.
bool readBatchL1gMetadata(TForm11& form);

// The ProjectedCSType code of a UTM zone on a datum: WGS84 326zz/327zz, WGS72
// 322zz/323zz, WGS72BE 324zz/325zz, NAD27 267zz and NAD83 269zz (northern
// zones only). Anything else logs "Not a recognized projection" and gives
// 32767 (user-defined).
int batchProjectedCsCode(const std::string& datum, int zone);
