/*
 * Passes calls on to a single bitmap, made with the picture and kept for its whole life.
 */
#include "vcl/Picture.h"

#include "vcl/Bitmap.h"

TPicture::TPicture() : bitmap_(std::make_unique<TBitmap>()) {}

// Defined here, where TBitmap is complete, as the unique_ptr needs to delete it.
TPicture::~TPicture() = default;

void TPicture::setBitmap(const TBitmap* source) { bitmap_->Assign(source); }

bool TPicture::LoadFromFile(const std::string& path) { return bitmap_->LoadFromFile(path); }

int TPicture::Width() const { return bitmap_->Width(); }
int TPicture::Height() const { return bitmap_->Height(); }
