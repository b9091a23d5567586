# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the README's commands: installs what a fresh Debian 12 machine lacks.
# Sourced, not run.

# Debian packages that building and running the program need (help2man and the German locale
# data of locales for the manual page).
ZYKLOTAG_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev qt6-translations-l10n qt6-wayland fonts-dejavu-core
  libical-dev libgcrypt20-dev libacl1-dev help2man locales
)

# And those the tests and benchmarks need besides: test frameworks, the validators of the
# desktop files, the Debian packaging tools and checker, man and groff for the manual page,
# python3 for its check, a frozen clock and time -v for the batch runs, clang-tidy for the static
# checks, an X server with the accessibility bus and its Python bindings to read the program
# as a screen reader does, poppler's tools to read the document's PDF back, xmllint to validate
# the pictures' SVG; a window manager, the GTK platform theme and xdotool to see and click the
# windows as a user with a large desktop font does.
ZYKLOTAG_TEST_PACKAGES=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  desktop-file-utils appstream dpkg-dev file lintian
  man-db groff-base python3
  libfaketime time clang-tidy
  xvfb dbus-daemon dbus-bin at-spi2-core python3-pyatspi
  poppler-utils libxml2-utils
  openbox x11-utils xdotool qt6-gtk-platformtheme
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "Zum Installieren fehlender Pakete werden root-Rechte (oder sudo) gebraucht: $*" >&2
    return 1
  fi
}

ensure_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ "${#missing[@]}" -eq 0 ] && return 0
  echo "Installing missing Debian packages: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
