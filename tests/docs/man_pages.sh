#!/usr/bin/env bash
# A manual page as man and its index read it:
#   tests/docs/man_pages.sh MAN1-FOLDER PAGE PROGRAM...
# (PAGE is bitlab or one of the PROGRAMs, the suite's programs.)
# The page: man --warnings reports nothing, lexgrog finds its NAME line
# (and in it the suite's name, for apropos bitlab),
# and no word is hyphenated at any width (a program's name or an option
# split over two lines). A program's page has the sections a reader looks
# for, in order; bitlab's has its own. Ends non-zero with a line for each
# fault.
set -uo pipefail
folder="$1" name="$2"
shift 2
catalog="$(dirname "$0")/../../programs/catalog.tsv"
export LC_ALL=C.UTF-8 MAN_KEEP_FORMATTING=
faults=0
fault() { echo "FAULT: $*"; faults=$((faults + 1)); }

for tool in man lexgrog; do
  command -v "$tool" >/dev/null || { echo "FAULT: $tool is not installed (the package man-db)"; exit 1; }
done

sections_of() { sed -n 's/^\.SH "\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$1" | paste -sd '|'; }
program_sections='NAME|SYNOPSIS|DESCRIPTION|OPTIONS|EXIT STATUS|ENVIRONMENT|EXAMPLES|NOTES|SEE ALSO'
bitlab_sections='NAME|SYNOPSIS|DESCRIPTION|OPTIONS|PROGRAMS|EXIT STATUS|ENVIRONMENT|FILES|SEE ALSO'

{
  page="$folder/$name.1"
  [ -f "$page" ] || { echo "FAULT: $name: no page $page"; exit 1; }

  warnings="$(man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fault "$name: man --warnings: $(head -n 3 <<<"$warnings")"

  index="$(lexgrog "$page" 2>&1)"
  grep -q "^$page: \"$name - " <<<"$index" || fault "$name: lexgrog: $index"
  # apropos bitlab lists every page of the suite.
  grep -q "^$page: \"$name - .*bitlab" <<<"$index" || fault "$name: the NAME line does not name bitlab: $index"

  for width in 40 60 80 100; do
    split="$(MANWIDTH=$width man -E UTF-8 -l "$page" 2>/dev/null | grep -nE '[[:alpha:]](-|‐)$')"
    [ -z "$split" ] || fault "$name: hyphenated at width $width: $(head -n 2 <<<"$split" | tr '\n' ' ')"
  done

  expected="$program_sections"
  [ "$name" = bitlab ] && expected="$bitlab_sections"
  found="$(sections_of "$page")"
  [ "$found" = "$expected" ] || fault "$name: sections $found, not $expected"

  if [ "$name" != bitlab ]; then
    text="$(MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null)"
    description="$(sed -n '/^DESCRIPTION$/,/^OPTIONS$/p' <<<"$text" | sed '1d;$d' | grep -c '[[:alpha:]]')"
    [ "$description" -ge 4 ] || fault "$name: DESCRIPTION has $description lines"
    for variable in LANG LC_ALL LC_CTYPE TERM NO_COLOR BITLAB_DELAYS; do
      sed -n '/^ENVIRONMENT$/,/^EXAMPLES$/p' <<<"$text" | grep -qw "$variable" ||
        fault "$name: ENVIRONMENT does not name $variable"
    done
    sed -n '/^EXAMPLES$/,/^NOTES$/p' <<<"$text" | grep -q "^ *\\\$ $name" ||
      fault "$name: EXAMPLES has no run typed in a terminal"
    sed -n '/^EXAMPLES$/,/^NOTES$/p' <<<"$text" | grep -qE "(\| *$name|$name.*<)" ||
      fault "$name: EXAMPLES has no run with its input from a file or a pipe"
    # What redirected output holds, as the catalog's fifth field says.
    notes="$(sed -n '/^NOTES$/,/^SEE ALSO$/p' <<<"$text" | tr -s ' \n' ' ')"
    console="$(awk -F '\t' -v name="$name" '$1 == name { print $5 }' "$catalog")"
    case ",$console," in
      *,cyrillic,*) wanted="Cyrillic is Windows-1251 bytes@$name < in.txt | iconv -f CP1251" ;;
      *,cp866,*) wanted="code page, 866@$name < in.txt | iconv -f CP866" ;;
      *) wanted="its output is ASCII alone" ;;
    esac
    IFS='@' read -r -a parts <<<"$wanted"
    for part in "${parts[@]}"; do
      grep -qF -- "$part" <<<"$notes" || fault "$name: NOTES does not say: $part"
    done
    if [[ ",$console," == *,clears,* ]]; then
      grep -qF "also clears the terminal's scrollback" <<<"$notes" ||
        fault "$name: NOTES does not say that its clear takes the scrollback"
    fi
    for other in bitlab "$@"; do
      [ "$other" = "$name" ] && continue
      grep -q "$other(1)" <<<"$text" || fault "$name: SEE ALSO lacks $other(1)"
    done
  fi
}

[ "$faults" = 0 ] || { echo "$faults faults"; exit 1; }
echo "$name.1: no warning, indexed, nothing hyphenated, the sections in order"
