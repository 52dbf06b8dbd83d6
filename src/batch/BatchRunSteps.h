#pragma once
#include <cstdint>
#include <string>

class TForm11;
struct BatchGroup;

// Steps every batch runner takes.

// The available physical memory in bytes, its low 32 bits (as the memory lines show it).
uint32_t availableMemoryLow32();
// "Elapsed processing time: " and the seconds since start, in single precision.
std::string elapsedTimeLine(int64_t start);

// Every extension of the group ".tif" or ".TIF"; every one ".L1G".
bool groupIsTiff(const BatchGroup& group);
bool groupIsL1g(const BatchGroup& group);

// Probes the first file: false when it cannot be read or is no acceptable
// batch band (the caller shows its own message).
bool probeFirstBand(TForm11& form, const BatchGroup& group);
