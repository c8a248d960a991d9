/*
 * Formats numbers by way of scratch, overwriting what was there, and makes a buffer overflow end
 * the program.
 */
#include "core/text_buffer.h"

#include "core/error_report.h"

#include <cstdio>

TextSink& TextSink::appendNumber(int n)
{
    std::snprintf(scratch, sizeof scratch, "%d", n);
    return *this << scratch;
}

void textBufferOverflow()
{
    REPORT_ERROR(Fatal, "Buffer owerflow");
    TerminateApp(Fatal);
}
