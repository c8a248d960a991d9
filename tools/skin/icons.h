#pragma once
// The program's icon at one size: a dark tile holding a grid of coloured notes and the amber
// play position, drawn smooth (it is shown by the desktop, never by the skin).
#include <cstdint>
#include <string>

bool writeIcon(const std::string& path, std::int32_t size);
