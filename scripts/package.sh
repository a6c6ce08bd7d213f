#!/usr/bin/env bash
# Builds both editions and packs them into dist/:
#   pirkamero_<version>_amd64.deb        the Linux edition, for Debian and Ubuntu
#   pirkamero-<version>-setup.exe        the Windows installer (NSIS)
#   pirkamero-<version>-portable.zip     the Windows program alone, with a read-me
# The version is the CMake project version. Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/deps.sh core linux windows package

echo "== package: build"
cmake --preset release >/dev/null
cmake --build --preset release -j2 --target pirkamero pirkamero_art_files
cmake --preset windows >/dev/null
cmake --build --preset windows -j2 --target pirkamero

# shellcheck source=/dev/null
source build/release/packaging/release.env
version=$PIRKAMERO_VERSION
work=$root/build/package
rm -rf "$work"
mkdir -p "$work" dist

deb_package() {
  local stage=$work/deb doc=$work/deb/usr/share/doc/pirkamero
  DESTDIR=$stage cmake --install build/release --prefix /usr --component program >/dev/null
  # Stripped as Debian's own packages are (dh_strip).
  strip --remove-section=.comment --remove-section=.note "$stage/usr/bin/pirkamero"
  # Debian keeps manual pages and changelogs compressed, without time stamps.
  gzip -9n "$stage/usr/share/man/man1/pirkamero.1"
  install -D -m 644 packaging/debian/copyright "$doc/copyright"
  sed -e "s/@PROJECT_VERSION@/$version/" \
    -e "s/@RELEASE_DATE_RFC2822@/$(date -R -u -d "$PIRKAMERO_RELEASE_DATE 12:00")/" \
    packaging/debian/changelog.in | gzip -9n >"$doc/changelog.gz"

  # dpkg-shlibdeps wants to be run from a source tree with a control file.
  mkdir -p "$work/shlibs/debian"
  printf 'Source: pirkamero\n\nPackage: pirkamero\nArchitecture: amd64\n' >"$work/shlibs/debian/control"
  local depends
  depends=$(cd "$work/shlibs" && dpkg-shlibdeps -O "$stage/usr/bin/pirkamero" 2>/dev/null |
    sed -n 's/^shlibs:Depends=//p')
  [[ -n "$depends" ]] || {
    echo "package.sh: dpkg-shlibdeps found no dependencies" >&2
    return 1
  }
  # The face the windows ask for first on Linux, metric-compatible with the
  # one they were laid out for; without it a desktop's wider faces make the
  # texts smaller to fit.
  depends="$depends, fonts-liberation2"

  find "$stage" -type d -exec chmod 755 {} +
  find "$stage" -type f -exec chmod 644 {} +
  chmod 755 "$stage/usr/bin/pirkamero"
  mkdir -p "$stage/DEBIAN"
  (cd "$stage" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
  chmod 644 "$stage/DEBIAN/md5sums"
  local size
  size=$(du -sk --exclude=DEBIAN "$stage" | cut -f1)
  sed -e "s/@PROJECT_VERSION@/$version/" packaging/debian/control.in |
    awk -v depends="$depends" -v size="$size" '
      { print }
      /^Priority:/ { print "Installed-Size: " size; print "Depends: " depends }' >"$stage/DEBIAN/control"
  chmod 644 "$stage/DEBIAN/control"
  dpkg-deb --root-owner-group -Zxz --build "$stage" "dist/pirkamero_${version}_amd64.deb" >/dev/null
}

windows_packages() {
  local stage=$work/windows
  cmake --install build/windows --prefix "$stage/files" --component program --strip >/dev/null
  # The read-me is read in Notepad: CR LF, and a byte-order mark so that
  # older ones take it as UTF-8.
  {
    printf '\xef\xbb\xbf'
    sed -e "s/@PROJECT_VERSION@/$version/" -e 's/$/\r/' packaging/windows/readme.txt.in
  } >"$stage/files/OLVASSEL.txt"

  makensis -V2 -INPUTCHARSET UTF8 \
    "-DVERSION=$version" \
    "-DFILES=$stage/files" \
    "-DICON=$root/build/windows/art/mainicon.ico" \
    "-DOUTFILE=$root/dist/pirkamero-${version}-setup.exe" \
    packaging/windows/installer.nsi

  rm -f "dist/pirkamero-${version}-portable.zip"
  (cd "$stage/files" && zip -q -X "$root/dist/pirkamero-${version}-portable.zip" pirkamero.exe OLVASSEL.txt)
}

echo "== package: Debian package"
deb_package
echo "== package: Windows installer and portable archive"
windows_packages

echo "package: dist/pirkamero_${version}_amd64.deb, dist/pirkamero-${version}-setup.exe," \
  "dist/pirkamero-${version}-portable.zip"
