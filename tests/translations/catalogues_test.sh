#!/usr/bin/env bash
# Every language of po/LINGUAS complete: its catalogue of the program's texts (po/LANG.po) and
# of the manual (po/man/LANG.po) pass msgfmt --check, and hold no untranslated or fuzzy entry,
# neither as they stand nor once merged with the texts of the sources as they are now (a text
# changed in the program, the manual, the desktop entry or the metainfo and not translated
# fails here).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"
source "$kerval_root/scripts/checks.sh"
skip_without msgfmt msgmerge po4a-updatepo
make_work
cd "$kerval_root"

# complete WHAT CATALOGUE: fails WHAT unless CATALOGUE passes msgfmt --check with every entry
# translated.
complete() {
  local statistics
  if ! statistics=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$2" 2>&1); then
    fail "$1: msgfmt --check: $statistics"
  elif [[ $statistics =~ fuzzy|untranslated ]]; then
    fail "$1: $statistics"
  fi
}

# The manual's template of today's page, through po4a; the program's is po/kerval.pot, which
# the lang tests hold to the sources.
po4a-updatepo --format man --master dist/kerval.6.in --master-charset UTF-8 \
  --po "$work/man.pot" >"$work/po4a.log" 2>&1 || { cat "$work/po4a.log"; exit 1; }

languages=$(grep -v '^#' po/LINGUAS | xargs)
[ -n "$languages" ] || fail "po/LINGUAS names no language"
for lang in $languages; do
  for pair in "po/$lang.po po/kerval.pot" "po/man/$lang.po $work/man.pot"; do
    read -r catalogue template <<<"$pair"
    if [ ! -f "$catalogue" ]; then
      fail "$lang: $catalogue is missing"
      continue
    fi
    complete "$catalogue" "$catalogue"
    msgmerge --quiet --no-fuzzy-matching -o "$work/merged.po" "$catalogue" "$template"
    complete "$catalogue, merged with today's texts" "$work/merged.po"
  done
done

end_checks "every catalogue of $languages is complete"
