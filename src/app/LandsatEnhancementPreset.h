#pragma once
class TMainWindow;

// The pan-sharpen form's "Landsat Color Enhancement": the options dialog's
// stretch, sharpness, contrast and post-colour settings, and processing on.
void applyLandsatEnhancementPreset(TMainWindow& window);
