#pragma once

// Resource identifiers, shared by the resource script and the program.
#define IDI_VELOTUNE 101
#define IDD_LICENCE 102
#define IDR_LICENCE_AGREEMENT 201
#define IDR_LICENCE_WARRANTY 202
#define IDC_LICENCE_TEXT 1000
