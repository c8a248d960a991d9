# Cross toolchain for 64-bit x86 Windows programs (the copy of setup.exe that runs under Wine).
set(VELOTUNE_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
