#pragma once
// A line of developer information on the platform's debug output (stderr), printf-style.
// The text is cut after 255 characters.
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
