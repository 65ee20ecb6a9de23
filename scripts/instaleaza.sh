#!/usr/bin/env bash
# Installs the Debian 12 packages that the build, the tests and the program need.
# This is the only list of them. Idempotent and quiet when everything is present.
set -euo pipefail

PACHETE=(
  build-essential cmake pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libqt6openglwidgets6 qt6-svg-dev
  libgl-dev libglx-dev libxkbcommon-dev
  libgeos-dev libsqlite3-dev zlib1g-dev libqpdf-dev libquazip1-qt6-dev
  # QuaZip's CMake config looks for these two
  qt6-5compat-dev libbz2-dev
  libeigen3-dev nlohmann-json3-dev libboost-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # Outside judges of the exported files in the tests: PDF, SVG and EPS
  qpdf poppler-utils librsvg2-bin ghostscript
  # the maker of the SVG and PDF files the vector-import tests convert
  inkscape
  fonts-liberation2 fontconfig
  xvfb xauth python3
  # the outside judge of the DXF tests and the maker of their fixtures
  python3-ezdxf
  # judges of the table readers in the tests
  python3-openpyxl
  # the judge of nesting layouts whose outlines cross themselves
  python3-shapely
  # WEBP and TIFF pictures (background images, tracing)
  qt6-image-formats-plugins
  # judges of the STL reader, of the 16-bit height-map PNG and of the logo
  # files in the tests (the ICO reader and the PNG checker)
  python3-stl python3-numpy icoutils pngcheck
  # LinuxCNC's stand-alone G-code interpreter (rs274): the judge of the program reader
  linuxcnc-uspace
  # the bitmap tracer the picture-tracing benchmark measures itself against
  potrace
  # llvmpipe: the GL renderer of the canvas under Xvfb (tests, benchmarks)
  libgl1-mesa-dri
  # What fontconfig puts in place of the icon labels' "Segoe UI" (DejaVu Sans,
  # bold) and "Cambria" (DejaVu Serif, italic): the same faces on every machine.
  fonts-dejavu-core fonts-dejavu-extra
  # xmllint: the SVG tests' judge that exported files stay within the XML
  # parser's limits (read without --huge)
  libxml2-utils
  # clang 14 and libFuzzer's runtime: CI builds the fuzz harnesses with them
  clang libclang-rt-14-dev
)

lipsa=()
for p in "${PACHETE[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    lipsa+=("$p")
  fi
done

if [ ${#lipsa[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${lipsa[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${lipsa[@]}" >/dev/null
