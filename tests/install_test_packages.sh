#!/bin/sh
# Installs the Debian packages the tests need beyond the build, only when one is missing and only
# where we are root (as on a fresh machine or CI); elsewhere it names what is missing, and the
# tests that need it fail with that name.
#   groff-base     the man-page test formats the pages with groff
#   librsvg2-bin   the daylight chart tests render the SVG with rsvg-convert
#   libxml2-utils  ... and check it with xmllint
#   python3        ... and read the PNG pixels
#   python3-icalendar  the events report's iCalendar file is read with it (tests/cli/EventsProcessTest.cpp),
#                  and the eclipses report's (tests/cli/EclipsesCommandLineTest.cpp)
packages="groff-base librsvg2-bin libxml2-utils python3 python3-icalendar"
missing=""
for package in $packages; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing="$missing $package"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ] && command -v apt-get > /dev/null; then
  echo "Installing the packages the tests need:$missing"
  { apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $missing; } > /dev/null \
    || { echo "tests/install_test_packages.sh: could not install$missing" >&2; exit 1; }
else
  echo "tests/install_test_packages.sh: missing packages:$missing (install them, or run as root)" >&2
fi
