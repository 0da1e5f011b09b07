#!/usr/bin/env bash
# A manual page as man and its index read it:
#   tests/docs/man_pages.sh LANGUAGE MAN1-FOLDER PAGE PROGRAM...
# (LANGUAGE en or bg, the page's; PAGE is bitlab or one of the PROGRAMs,
# the suite's programs.)
# The page: man --warnings reports nothing, lexgrog finds its NAME line
# (and in it the suite's name, for apropos bitlab),
# and no word is hyphenated at any width (a program's name or an option
# split over two lines). A program's page has the sections a reader looks
# for, in order; bitlab's has its own. Ends non-zero with a line for each
# fault.
set -uo pipefail
language="$1" folder="$2" name="$3"
shift 3
catalog="$(dirname "$0")/../../programs/catalog.tsv"
export LC_ALL=C.UTF-8 MAN_KEEP_FORMATTING=
faults=0
fault() { echo "FAULT: $*"; faults=$((faults + 1)); }

for tool in man lexgrog; do
  command -v "$tool" >/dev/null || { echo "FAULT: $tool is not installed (the package man-db)"; exit 1; }
done

sections_of() { sed -n 's/^\.SH "\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$1" | paste -sd '|'; }
# The sections' names in the page's language, and what NOTES says of
# redirected output and of a clear (after the @: the command that reads it).
if [ "$language" = bg ]; then
  program_sections='ИМЕ|СИНТАКСИС|ОПИСАНИЕ|ОПЦИИ|ИЗХОДЕН КОД|СРЕДА|ПРИМЕРИ|БЕЛЕЖКИ|ВИЖТЕ СЪЩО'
  bitlab_sections='ИМЕ|СИНТАКСИС|ОПИСАНИЕ|ОПЦИИ|ПРОГРАМИ|ИЗХОДЕН КОД|СРЕДА|ФАЙЛОВЕ|ВИЖТЕ СЪЩО'
  description=ОПИСАНИЕ options=ОПЦИИ environment=СРЕДА examples=ПРИМЕРИ notes_section=БЕЛЕЖКИ see_also='ВИЖТЕ СЪЩО'
  says_1251='кирилицата му е байтове на Windows-1251' says_866='кодова страница на конзолата на Windows, 866'
  says_ascii='изходът му е само ASCII' says_clear='изчиства и историята на терминала'
else
  program_sections='NAME|SYNOPSIS|DESCRIPTION|OPTIONS|EXIT STATUS|ENVIRONMENT|EXAMPLES|NOTES|SEE ALSO'
  bitlab_sections='NAME|SYNOPSIS|DESCRIPTION|OPTIONS|PROGRAMS|EXIT STATUS|ENVIRONMENT|FILES|SEE ALSO'
  description=DESCRIPTION options=OPTIONS environment=ENVIRONMENT examples=EXAMPLES notes_section=NOTES see_also='SEE ALSO'
  says_1251='Cyrillic is Windows-1251 bytes' says_866='code page, 866'
  says_ascii='its output is ASCII alone' says_clear="also clears the terminal's scrollback"
fi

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
    lines_of() { sed -n "/^$1\$/,/^$2\$/p" <<<"$text"; }
    description_lines="$(lines_of "$description" "$options" | sed '1d;$d' | grep -c '[[:alpha:]]')"
    [ "$description_lines" -ge 4 ] || fault "$name: $description has $description_lines lines"
    # Each section taken whole first: grep -q at the end of a pipe would
    # stop its writer early, which pipefail takes for a failure.
    environment_text="$(lines_of "$environment" "$examples")"
    examples_text="$(lines_of "$examples" "$notes_section")"
    for variable in LANG LC_ALL LC_CTYPE LC_MESSAGES LANGUAGE TERM NO_COLOR BITLAB_DELAYS; do
      grep -qw "$variable" <<<"$environment_text" || fault "$name: $environment does not name $variable"
    done
    grep -q "^ *\\\$ $name" <<<"$examples_text" || fault "$name: $examples has no run typed in a terminal"
    grep -qE "(\| *$name|$name.*<)" <<<"$examples_text" ||
      fault "$name: $examples has no run with its input from a file or a pipe"
    # What redirected output holds, as the catalog's fifth field says.
    notes="$(lines_of "$notes_section" "$see_also" | tr -s ' \n' ' ')"
    console="$(awk -F '\t' -v name="$name" '$1 == name { print $5 }' "$catalog")"
    case ",$console," in
      *,cyrillic,*) wanted="$says_1251@$name < in.txt | iconv -f CP1251" ;;
      *,cp866,*) wanted="$says_866@$name < in.txt | iconv -f CP866" ;;
      *) wanted="$says_ascii" ;;
    esac
    IFS='@' read -r -a parts <<<"$wanted"
    for part in "${parts[@]}"; do
      grep -qF -- "$part" <<<"$notes" || fault "$name: $notes_section does not say: $part"
    done
    if [[ ",$console," == *,clears,* ]]; then
      grep -qF "$says_clear" <<<"$notes" ||
        fault "$name: $notes_section does not say that its clear takes the scrollback"
    fi
    for other in bitlab "$@"; do
      [ "$other" = "$name" ] && continue
      grep -q "$other(1)" <<<"$text" || fault "$name: SEE ALSO lacks $other(1)"
    done
  fi
}

[ "$faults" = 0 ] || { echo "$faults faults"; exit 1; }
echo "$name.1: no warning, indexed, nothing hyphenated, the sections in order"
