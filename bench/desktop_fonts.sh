# The desktop's font set of the footprint benchmark: the machine's own fonts
# plus the Noto families GNOME and KDE bring. Source it from bash.
#
# The packages are fetched with `apt-get download` and unpacked into a
# folder of the bench's own; the programs see them through a fontconfig file
# of that folder, which takes in the machine's configuration unchanged and
# adds the unpacked fonts, with a cache of its own. Nothing is installed, so
# the machine's fonts and caches stay as they are.

desktop_font_packages=(fonts-noto-core fonts-noto-cjk)

# Fetches and unpacks the packages into DIR (once: a later run reuses them),
# writes DIR/fonts.conf and fills its cache; prints the file's path.
desktop_fonts_prepare() {
  local dir=$1 deb link target sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  if [[ "$(cat "$dir/unpacked" 2>/dev/null)" != "${desktop_font_packages[*]}" ]]; then
    rm -rf "$dir/debs" "$dir/root" "$dir/cache" "$dir/unpacked"
    mkdir -p "$dir/debs"
    # The package lists may not know them yet: update once and try again.
    if ! (cd "$dir/debs" && apt-get download "${desktop_font_packages[@]}") >"$dir/apt.log" 2>&1; then
      "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q >>"$dir/apt.log" 2>&1
      (cd "$dir/debs" && apt-get download "${desktop_font_packages[@]}") >>"$dir/apt.log" 2>&1 || {
        cat "$dir/apt.log" >&2
        return 1
      }
    fi
    for deb in "$dir"/debs/*.deb; do dpkg-deb -x "$deb" "$dir/root" || return 1; done
    echo "${desktop_font_packages[*]}" >"$dir/unpacked"
  fi
  {
    echo '<?xml version="1.0"?>'
    echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
    echo '<fontconfig>'
    # First, so that the caches of the added fonts are written here and not
    # into the machine's.
    echo "  <cachedir>$dir/cache</cachedir>"
    echo '  <include ignore_missing="no">/etc/fonts/fonts.conf</include>'
    echo "  <dir>$dir/root/usr/share/fonts</dir>"
    # The rules a package switches on when installed (a link in conf.d),
    # such as the CJK faces preferred by language.
    for link in "$dir"/root/etc/fonts/conf.d/*.conf; do
      [[ -L "$link" ]] || continue
      target=$(readlink "$link")
      [[ "$target" == /* ]] || target=/etc/fonts/conf.d/$target
      echo "  <include ignore_missing=\"no\">$dir/root$target</include>"
    done
    echo '</fontconfig>'
  } >"$dir/fonts.conf"
  # Scanned here, not by the first program measured.
  FONTCONFIG_FILE="$dir/fonts.conf" fc-cache >/dev/null 2>&1 || return 1
  echo "$dir/fonts.conf"
}

# The number of font faces fontconfig lists, with the configuration given
# (empty: the machine's own).
font_faces() {
  if [[ -n "$1" ]]; then FONTCONFIG_FILE=$1 fc-list | wc -l; else fc-list | wc -l; fi
}
