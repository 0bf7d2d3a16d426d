# Shared by run.sh and test.sh: installs the Debian packages the build needs (only those that are
# missing), then configures and builds. Source it; it sets BUILD_DIR.
set -euo pipefail

ROOT_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT_DIR/build}"

# Everything the program and its tests need on a fresh Debian 12 machine.
VVI_PACKAGES=(
  cmake ninja-build g++ ccache pkg-config git clang-format
  qt6-base-dev qt6-base-dev-tools libqt6svg6-dev qt6-image-formats-plugins libgl-dev
  libopencv-dev libmagick++-dev libtiff-dev
  libmpv-dev libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  libcdio-dev libcdio-paranoia-dev ffmpeg libqt6opengl6-dev
  # Scanners; the tests acquire from SANE's own test backend.
  libsane-dev sane-utils
  qt6-webengine-dev qt6-pdf-dev
  xvfb xauth openbox xdotool x11-utils
  # The fuzz targets (scripts/fuzz.sh): clang with libFuzzer, and convert for the seed pictures.
  clang libclang-rt-14-dev imagemagick
  # bench/thumbs compares the thumbnail sheet with vipsthumbnail.
  libvips-tools
  # E-mail: VMime (SMTP, IMAP, POP3 over GnuTLS; GnuTLS also checks the certificates), the
  # keyring, zip archives.
  libvmime-dev libgnutls28-dev qtkeychain-qt6-dev libzip-dev
  # The e-mail tests run their own Dovecot and Postfix on loopback; bench/mail compares with
  # zip and swaks (which needs Net::SSLeay for STARTTLS).
  dovecot-imapd dovecot-pop3d dovecot-lmtpd postfix swaks libnet-ssleay-perl zip openssl
)

vvi_missing_packages() {
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      printf '%s\n' "$package"
    fi
  done
}

vvi_install_packages() {
  local missing
  mapfile -t missing < <(vvi_missing_packages "$@")
  [ "${#missing[@]}" -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  # Postfix is installed for the tests only: it must not set up a mail system of its own.
  echo "postfix postfix/main_mailer_type select No configuration" |
    "${sudo[@]}" debconf-set-selections
  local dovecot_before
  dovecot_before=$(vvi_missing_packages dovecot-core)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
  # Dovecot comes for the tests only, which run their own on loopback: the system service that
  # its package starts is stopped and kept off, unless it was installed before.
  if [ -n "$dovecot_before" ] && [ -z "$(vvi_missing_packages dovecot-core)" ] &&
    [ -d /run/systemd/system ]; then
    "${sudo[@]}" systemctl disable --now dovecot.service dovecot.socket >/dev/null 2>&1 || true
  fi
}

# vvi_build [extra cmake options...]
vvi_build() {
  vvi_install_packages "${VVI_PACKAGES[@]}"
  cmake -S "$ROOT_DIR" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@"
  cmake --build "$BUILD_DIR" --parallel "$(nproc)"
}
