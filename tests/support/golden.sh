# Sourced by the window tests: a screenshot compared with a golden image.
#   compare_with_golden EXPECTED SHOWN NAME
# EXPECTED and SHOWN are PNG files of the same size. True when every pixel is the same;
# otherwise says how many differ and keeps SHOWN as NAME-actual.png and ImageMagick's
# difference image as NAME-diff.png in $VELOTUNE_TEST_OUTPUT (else the current folder).

compare_with_golden() {
  local expected=$1 shown=$2 name=$3
  local out=${VELOTUNE_TEST_OUTPUT:-$PWD}
  local differ
  differ=$(compare -metric AE "$expected" "$shown" "$out/$name-diff.png" 2>&1) || true
  if [[ $differ == 0 ]]; then
    rm -f "$out/$name-diff.png"
    return 0
  fi
  cp "$shown" "$out/$name-actual.png"
  echo "$name: $differ pixels differ from the golden image; see $out/$name-actual.png and $out/$name-diff.png" >&2
  return 1
}
