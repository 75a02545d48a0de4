#!/usr/bin/env bash
# Installs a build into a scratch prefix and packs it as a Debian package, and checks that both
# hold the program, its menu entry (valid), icons, file type, manual page and copyright, that the
# install refreshed the prefix's MIME and desktop databases (the package leaves them to its
# triggers), and that the package names its run-time dependencies and passes lintian.
# Usage: bash scripts/check_package.sh BUILD_DIRECTORY
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

expected=(
    bin/ruvize
    share/applications/ruvize.desktop
    share/mime/packages/ruvize.xml
    share/icons/hicolor/scalable/apps/ruvize.svg
    share/icons/hicolor/16x16/apps/ruvize.png
    share/icons/hicolor/48x48/apps/ruvize.png
    share/icons/hicolor/256x256/apps/ruvize.png
    share/man/man1/ruvize.1.gz
    share/doc/ruvize/copyright
    share/doc/ruvize/changelog.gz
)
# What only the databases' own tools write.
databases=(share/mime/mime.cache share/applications/mimeinfo.cache)

# check_tree ROOT WHAT: every expected file is under ROOT.
check_tree() {
    for file in "${expected[@]}"; do
        [ -e "$1/$file" ] || fail "$2: $file is missing"
    done
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
check_tree "$work/prefix" "cmake --install"
desktop-file-validate "$work/prefix/share/applications/ruvize.desktop" ||
    fail "desktop-file-validate reports the lines above"
python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' \
    "$work/prefix/share/mime/packages/ruvize.xml" || fail "the MIME type file is not XML"
for file in "${databases[@]}"; do
    [ -e "$work/prefix/$file" ] || fail "cmake --install did not refresh $file"
done
grep -q '^application/x-ruvize-program=ruvize.desktop;' \
    "$work/prefix/share/applications/mimeinfo.cache" ||
    fail "the desktop database does not open .ncm programs with ruvize"
gzip -dc "$work/prefix/share/man/man1/ruvize.1.gz" | grep -q '^\.B password$' ||
    fail "the manual page does not describe the password verb"
version=$("$work/prefix/bin/ruvize" --version) || fail "the installed program does not start"
[[ "$version" == "ruvize "[0-9]* ]] || fail "--version printed '$version'"

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" >/dev/null)
package=$(ls "$work"/ruvize_*.deb 2>/dev/null | head -n 1)
if [ -z "$package" ]; then
    fail "cpack made no package"
else
    dpkg-deb -x "$package" "$work/unpacked"
    check_tree "$work/unpacked/usr" "the package"
    depends=$(dpkg-deb -f "$package" Depends)
    for dependency in libqt6widgets6 libqt6printsupport6 libcrypt1 zlib1g fonts-dejavu-core; do
        [[ "$depends" == *"$dependency"* ]] || fail "the package does not depend on $dependency"
    done
    for file in "${databases[@]}"; do
        [ ! -e "$work/unpacked/usr/$file" ] || fail "the package holds $file"
    done
    dpkg-deb -f "$package" Description | grep -q '^ ;' &&
        fail "the package's Description has lines starting with ';'"
    lintian --fail-on error "$package" || fail "lintian reports the errors above"
fi
exit $((failures > 0))
