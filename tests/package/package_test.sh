#!/usr/bin/env bash
# package_test.sh BUILD FIXTURES CPACK: makes the Debian package of the build tree
# BUILD with CPACK and checks its fields, its files, what validators say of them, and that
# the programs it holds work.
set -euo pipefail
build=$1 fixtures=$2 cpack=$3

missing=()
for tool in dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli man; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
[ -r /usr/share/bash-completion/bash_completion ] || missing+=(bash-completion)
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIP: not installed: ${missing[*]} (scripts/setup installs them)"
  exit 77
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The package builds.
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack did not make the package"
  exit 1
fi
root="$work/root"
deb="$(echo "$work"/out/quillmend_*_"$(dpkg --print-architecture)".deb)"
[ -f "$deb" ] || { ls "$work/out"; echo "FAIL: no package quillmend_*.deb"; exit 1; }
dpkg-deb -x "$deb" "$root"
convert="$root/usr/bin/quillmend-convert"
version="$("$convert" --version)"

# Its fields: name, the version record's version (as the program says it), section, our
# contact, and the libraries dpkg-shlibdeps found beside the font Hangul needs.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quillmend ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), the program's: $version"
[ "$(basename "$deb")" = "quillmend_${version}_$(field Architecture).deb" ] || fail "file name $(basename "$deb")"
[ "$(field Section)" = text ] || fail "Section: $(field Section)"
[[ "$(field Maintainer)" == *"<quillmend@example.org>" ]] || fail "Maintainer: $(field Maintainer)"
[[ "$(field Description)" == *퀼멘드* ]] || fail "Description lacks the Korean name"
depends="$(field Depends | tr ',' '\n' | awk '{print $1}')"
for dependency in fonts-nanum libqt6widgets6 libqt6svg6 libc6 libre2-9; do
  grep -qx -- "$dependency" <<<"$depends" || fail "Depends lacks $dependency: $(field Depends)"
done
[ "$(field Recommends)" = hunspell-ko ] || fail "Recommends: $(field Recommends)"

# Exactly these files: each at its standard place, nothing of the tests.
expected="$(cat <<'LIST'
/usr/bin/quillmend
/usr/bin/quillmend-convert
/usr/share/applications/quillmend.desktop
/usr/share/bash-completion/completions/quillmend-convert
/usr/share/doc/quillmend/changelog.gz
/usr/share/doc/quillmend/copyright
/usr/share/icons/hicolor/128x128/apps/quillmend.png
/usr/share/icons/hicolor/16x16/apps/quillmend.png
/usr/share/icons/hicolor/22x22/apps/quillmend.png
/usr/share/icons/hicolor/24x24/apps/quillmend.png
/usr/share/icons/hicolor/256x256/apps/quillmend.png
/usr/share/icons/hicolor/32x32/apps/quillmend.png
/usr/share/icons/hicolor/48x48/apps/quillmend.png
/usr/share/icons/hicolor/64x64/apps/quillmend.png
/usr/share/icons/hicolor/scalable/apps/quillmend.svg
/usr/share/man/man1/quillmend-convert.1.gz
/usr/share/man/man1/quillmend.1.gz
/usr/share/metainfo/org.example.quillmend.metainfo.xml
LIST
)"
actual="$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./|/|' | LC_ALL=C sort)"
if [ "$actual" != "$(LC_ALL=C sort <<<"$expected")" ]; then
  fail "the package's files differ from the expected list:"
  diff <(LC_ALL=C sort <<<"$expected") <(echo "$actual") || true
fi

# The PNG icons are drawn at their size.
for png in "$root"/usr/share/icons/hicolor/*x*/apps/quillmend.png; do
  size="$(basename "$(dirname "$(dirname "$png")")")"
  read -r width height < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4, $7*256+$8}')
  [ "${width}x${height}" = "$size" ] || fail "$png is ${width}x${height}"
done

# What desktops and software centres read.
out="$(desktop-file-validate "$root/usr/share/applications/quillmend.desktop" 2>&1)" \
  && [ -z "$out" ] || fail "desktop-file-validate: $out"
appstreamcli validate-tree --no-net --strict "$root" >"$work/appstream.log" 2>&1 \
  || { cat "$work/appstream.log"; fail "appstreamcli validate-tree"; }

# lintian: no errors; the rest is shown for the record.
lintian --fail-on error "$deb" 2>&1 | tee "$work/lintian.log" \
  || fail "lintian reports errors"

# The manual pages render without a warning, and quillmend-convert's names every option
# that --help lists.
for page in "$root"/usr/share/man/man1/*.1.gz; do
  warnings="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done
options="$("$convert" --help | grep -oE '^  (-[a-z], )?--[a-z-]+' | grep -oE -- '--?[a-z-]+' | sort -u || true)"
[ -n "$options" ] || fail "--help lists no options"
page="$(zcat "$root/usr/share/man/man1/quillmend-convert.1.gz" | sed 's/\\-/-/g')"
for option in $options; do
  grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" <<<"$page" || fail "the manual page lacks $option"
done

# The companion from the package converts the sample novel exactly.
mkdir "$work/novel"
cp "$fixtures/novel-cp949.txt" "$work/novel/"
(cd "$work/novel" && "$convert" novel-cp949.txt >/dev/null) || fail "quillmend-convert failed"
cmp "$work/novel/[S]novel-cp949.txt" "$fixtures/novel-cp949.expected.txt" \
  || fail "the packaged quillmend-convert's result differs from the expected one"

# Completion: what Tab offers at the end of a command line, one word a line, in a folder
# with a .txt file, another file and a folder.
mkdir -p "$work/files/chapters"
touch "$work/files/novel.txt" "$work/files/notes.dat"
offered() {
  (cd "$work/files" && bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    compopt() { :; }  # only works while readline completes
    COMP_LINE=$2
    COMP_POINT=${#COMP_LINE}
    # Words as readline splits them: at blanks, and "=" as a word of its own.
    read -ra COMP_WORDS <<<"${COMP_LINE//=/ = }"
    [[ $COMP_LINE == *[\ =] ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _quillmend_convert quillmend-convert "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}"
  ' bash "$root/usr/share/bash-completion/completions/quillmend-convert" "$1" | grep -v '^$' | LC_ALL=C sort || true)
}
while IFS='|' read -r line want; do
  got="$(offered "$line" | paste -sd' ')"
  [ "$got" = "$want" ] || fail "completion of '$line': '$got', not '$want'"
done <<'CASES'
quillmend-convert --si|--single-breaks
quillmend-convert --line-e|--line-end=
quillmend-convert --line-end=|
quillmend-convert --encoding=|auto cp949 utf-8
quillmend-convert --encoding u|utf-8
quillmend-convert --explain=|text tsv
quillmend-convert --explain n|novel.txt
quillmend-convert --line-start |
quillmend-convert |chapters novel.txt
quillmend-convert --mark-joins n|novel.txt
quillmend-convert -o |chapters notes.dat novel.txt
quillmend-convert --output=no|notes.dat novel.txt
quillmend-convert -- -|
CASES
all="$(offered 'quillmend-convert -' | sed 's/=$//')"
for option in $options; do
  grep -qx -- "$option" <<<"$all" || fail "completion does not offer $option"
done

[ "$failures" -eq 0 ] || { echo "$failures checks failed"; exit 1; }
echo "package $deb: every check passed"
