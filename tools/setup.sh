# Shared by ./run and ./test: Debian packages, configure and build.
DVK_PACKAGES=(cmake ninja-build ccache g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-5compat-dev qt6-svg-dev libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev libboost-dev
    fonts-noto-cjk fonts-dejavu poppler-utils locales libdxflib-dev python3-ezdxf qt6-translations-l10n
    libzip-dev libpugixml-dev libreoffice-writer-nogui libreoffice-calc-nogui python3-openpyxl
    libeigen3-dev libcgal-dev libmetis-dev libdeflate-dev
    universal-ctags wamerican clang-format)
DVK_BUILD="${DVK_BUILD:-$PWD/build}"

dvk_setup() {
    local missing=()
    for p in "${DVK_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        if [ "$(id -u)" -ne 0 ]; then
            echo "Run as root (or install these packages first): ${missing[*]}" >&2
            exit 1
        fi
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    fi
}

dvk_build() {
    export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
    # Precompiled headers are cacheable only with this sloppiness; paths relative to the
    # checkout's parent let several checkouts share one cache.
    export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$PWD")}"
    export CCACHE_NOHASHDIR=1
    # Configure every time: a folder that gained its CMakeLists.txt joins the build.
    cmake -S . -B "$DVK_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$DVK_BUILD" -j "$(nproc)"
}
