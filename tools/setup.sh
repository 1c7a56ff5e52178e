# Shared by run.sh and test.sh: installs the Debian 12 packages the build and the tests need.
# Usage: source tools/setup.sh; navlore_install_packages PKG...

navlore_missing_packages() {
    local missing=()
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    echo "${missing[@]}"
}

navlore_install_packages() {
    local missing
    missing=$(navlore_missing_packages "$@")
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: $missing"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        # shellcheck disable=SC2086
        apt-get install -y -qq --no-install-recommends $missing >/dev/null
    else
        echo "Missing packages. Run as root:"
        echo "  apt-get update && apt-get install -y $missing"
        exit 1
    fi
}

# Packages every build needs.
NAVLORE_BUILD_PACKAGES=(cmake ninja-build ccache g++ pkg-config libicu-dev qt6-base-dev libgl-dev
    libgtest-dev libgmock-dev fonts-nanum fonts-dejavu-extra qt6-translations-l10n)
# Packages test.sh needs beyond the build: clang with the libFuzzer and sanitizer runtimes for the
# fuzzers (the sanitizer build itself uses g++'s own runtimes), and llvm-14's llvm-profdata-14 and
# llvm-cov-14 for what the fuzzers reach (fuzz/coverage.sh); python3, whose json module reads back
# the JSON of the command line for saves (tests/app/save_commands_test.sh); for what a screen
# reader is told (tests/hosts/atspi-test.py), the accessibility bus, the Python bindings of AT-SPI
# and D-Bus, a D-Bus session and an X server.
NAVLORE_TEST_PACKAGES=(clang libclang-rt-14-dev llvm-14 python3 at-spi2-core python3-pyatspi
    python3-dbus dbus xvfb)
# Packages package.sh needs beyond the build: dpkg-buildflags, and dpkg-shlibdeps with file for
# the Debian package's dependencies; rsvg-convert for the icon's PNG sizes.
NAVLORE_PACKAGE_PACKAGES=(dpkg-dev file librsvg2-bin)
# Packages that check the Debian package in test.sh: xdg-mime (xdg-utils) with the MIME database
# (shared-mime-info) and the mimetype command it asks where no desktop runs
# (libfile-mimeinfo-perl).
NAVLORE_PACKAGE_CHECK_PACKAGES=(lintian desktop-file-utils appstream shared-mime-info xdg-utils
    libfile-mimeinfo-perl)
# Packages the Windows build and its tests need: the MinGW-w64 cross compiler, GoogleTest's
# sources (built for Windows with the tests), Wine (the `wine` command comes with the package of
# that name; wine64 is the 64-bit loader) and Xvfb for the windows under Wine (xvfb-run needs
# xauth, only recommended by xvfb); rsvg-convert and icotool make navlore.exe's icon, and
# wrestool reads its resources back; wixl builds the installer (MSI) and msitools' msibuild and
# msiinfo mark and read its tables; xwininfo (x11-utils) names the windows that navlore.exe opens
# when the installer's test starts it through a save's association.
NAVLORE_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix googletest wine wine64 xvfb xauth librsvg2-bin
    icoutils wixl msitools x11-utils)
# Packages the browser build and its tests need: Debian's emscripten (its compiler and Node
# modules), headless Chromium with its WebDriver and Selenium for Debian's python3, Firefox ESR
# (driven over WebDriver BiDi by puppeteer-core, see navlore_install_npm), and the Korean fonts
# the page ships (fonts-nanum, also a build package); rsvg-convert for the icons of the page's
# manifest.
NAVLORE_WEB_PACKAGES=(emscripten nodejs chromium chromium-driver python3-selenium firefox-esr
    fonts-nanum librsvg2-bin)

# npm, which installs the page tests' puppeteer-core from tools/web/package-lock.json: Debian's
# package, unless the nodejs installed brought its own (NodeSource's provides npm and conflicts
# with Debian's).
navlore_install_npm() {
    command -v npm >/dev/null 2>&1 || navlore_install_packages npm
}
