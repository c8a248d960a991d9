#!/usr/bin/env bash
# The shipped setup.exe, inspected without running it: a 32-bit x86 GUI program that needs
# nothing but the system's DLLs, calls their ANSI entry points, and carries dialog 102 and
# icon 101 as the launcher shows them.
#
#   check_setup_exe.sh SETUP_EXE
set -uo pipefail

exe=$1
objdump=i686-w64-mingw32-objdump
windres=i686-w64-mingw32-windres
for tool in $objdump $windres; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (binutils-mingw-w64-i686)"; exit 1; }
done
[[ -f $exe ]] || { echo "FAIL: $exe is missing (build first)"; exit 1; }

passed=0
failed=0
check() {  # check DESCRIPTION COMMAND...
  local description=$1
  shift
  if "$@"; then
    echo "ok   - $description"
    passed=$((passed + 1))
  else
    echo "FAIL - $description"
    failed=$((failed + 1))
  fi
}
has_line() {  # has_line TEXT EXTENDED-REGEX: a whole line matches
  grep -qxE -- "$2" <<<"$1" || { echo "     no line matching: $2"; return 1; }
}

headers=$($objdump -p "$exe" | tr -d '\r')
file_format=$($objdump -f "$exe" | tr -d '\r')

# --- the file -----------------------------------------------------------------------------
check "PE32 (not PE32+)" has_line "$headers" 'Magic[[:space:]]+010b[[:space:]]+\(PE32\)'
check "for Intel 80386" has_line "$file_format" '.*file format pei-i386'
check "a GUI program" has_line "$headers" 'Subsystem[[:space:]]+00000002[[:space:]]+\(Windows GUI\)'

# --- imports ------------------------------------------------------------------------------
dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr '[:lower:]' '[:upper:]' | sort -u)
# Lines of the import tables: hint-table address, ordinal hint, name.
imports=$(awk '/DLL Name:/ { inside = 1; next } inside && NF == 3 && $2 ~ /^[0-9]+$/ { print $3 }
               /^$/ { inside = 0 }' <<<"$headers" | sort -u)
only_system_dlls() {
  local dll extra=0
  for dll in $dlls; do
    case $dll in
      KERNEL32.DLL | USER32.DLL | ADVAPI32.DLL | MSVCRT.DLL) ;;
      *) echo "     imports $dll"; extra=1 ;;
    esac
  done
  [[ -n $dlls && $extra -eq 0 ]]
}
# A wide entry point ends in W after a lower-case letter or digit (MessageBoxW, RegOpenKeyExW).
no_wide_entry_points() {
  local wide
  wide=$(grep -E '[a-z0-9]W$' <<<"$imports")
  [[ -z $wide ]] || { echo "     wide entry points:" $wide; return 1; }
}
calls_ansi() {
  local name missing=0
  for name in DialogBoxParamA SetDlgItemTextA MessageBoxA RegOpenKeyExA RegQueryValueExA \
              RegCreateKeyExA RegSetValueExA GetModuleFileNameA FindResourceA WinExec; do
    grep -qxF "$name" <<<"$imports" || { echo "     does not import $name"; missing=1; }
  done
  [[ $missing -eq 0 ]]
}
check "imports only the system's DLLs (statically linked runtime)" only_system_dlls
check "imports no wide (W) entry point" no_wide_entry_points
check "imports the ANSI dialog, message box, registry and module entry points" calls_ansi

# --- resources ----------------------------------------------------------------------------
rc=$($windres -i "$exe" -O rc 2>&1 | tr -d '\r')
# Dialog 102 alone: from its header to its END.
dialog=$(awk '/^102 DIALOG/ { inside = 1 } inside { print } inside && /^END$/ { exit }' <<<"$rc")

# Edit 1000 with ES_MULTILINE (0x4), ES_READONLY (0x800) and WS_VSCROLL (0x200000).
edit_style_ok() {
  local style
  style=$(sed -nE 's/^ *EDITTEXT 1000, 7, 74, 342, 166, (0x[0-9a-f]+)$/\1/p' <<<"$dialog")
  [[ -n $style ]] || { echo "     no EDITTEXT 1000 at 7, 74 (342 x 166)"; return 1; }
  (( (style & 0x200804) == 0x200804 )) || { echo "     edit style $style"; return 1; }
}

check "dialog 102, 356 x 269 dialog units" has_line "$dialog" '102 DIALOG(EX)? 0, 0, 356, 269'
check "its caption" has_line "$dialog" 'CAPTION "Orvanel Music Composer Installation"'
check "its font" has_line "$dialog" 'FONT 8, "MS Sans Serif"'
check "default button 1 \"I agree\" at 97,248 (68 x 14)" \
  has_line "$dialog" ' *DEFPUSHBUTTON "I agree", 1, 97, 248, 68, 14, 0x[0-9a-f]+'
check "button 2 \"I don't agree\" at 189,248 (68 x 14)" \
  has_line "$dialog" " *PUSHBUTTON \"I don't agree\", 2, 189, 248, 68, 14, 0x[0-9a-f]+"
check "edit 1000 at 7,74 (342 x 166): multi-line, read-only, vertical scroll bar" edit_style_ok
check "static \"Licence Agreement:\" at 7,61" \
  has_line "$dialog" ' *LTEXT "Licence Agreement:", -?[0-9]+, 7, 61, [0-9]+, [0-9]+, 0x[0-9a-f]+'
check "static \"This will install Velotune. Please read Readme.htm\" at 66,19 (257 x 25)" \
  has_line "$dialog" ' *LTEXT "This will install Velotune\. Please read Readme\.htm", -?[0-9]+, 66, 19, 257, 25, 0x[0-9a-f]+'
check "icon 101 at 14,19" has_line "$dialog" ' *ICON 101, -?[0-9]+, 14, 19, [0-9]+, [0-9]+, 0x[0-9a-f]+'
check "icon group 101 with three images" \
  grep -qzE '101 14 /\* RT_GROUP_ICON \*/[[:space:]]+BEGIN[[:space:]]+0, 1, 3,' <<<"$rc"
check "the licence agreement text (201)" has_line "$rc" '201 RCDATA'
check "the limited warranty text (202)" has_line "$rc" '202 RCDATA'

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
