#!/usr/bin/env bash
# Builds Quobble for web browsers with Debian's emscripten:
#   build-web/site/               the page: index.html, quobble.js, quobble.wasm, quobble.data,
#                                 the manifest, the service worker and the icons; one folder
#                                 to copy to any static web server
#   build-web/quobble-headless.js the headless runner for node, with the native runner's arguments
# and puppeteer-core (for the browser test) into build-web/node. No browser is downloaded.
#
#   scripts/web.sh            build
#   scripts/web.sh --serve    build, then serve the site on http://127.0.0.1:8080/ (PORT=... for another)
set -euo pipefail
cd "$(dirname "$0")/.."

serve=false
for argument in "$@"; do
  case "$argument" in
    --serve) serve=true ;;
    *) echo "usage: scripts/web.sh [--serve]" >&2; exit 2 ;;
  esac
done

# The native build's packages make the data folder and the icons; the web
# needs emscripten (with its clang and binaryen), node and npm, and Chromium
# for the browser test.
web_packages=(emscripten chromium)
command -v node >/dev/null || web_packages+=(nodejs)
command -v npm >/dev/null || web_packages+=(npm)
scripts/deps.sh "${web_packages[@]}"

# Debian's emscripten finds its own JavaScript tools through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cache="${QUOBBLE_ASSET_CACHE:-$PWD/build-asset-cache}"  # shared with the native builds: the data is made once
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUOBBLE_WERROR=ON \
  -DQUOBBLE_TESTS=OFF -DQUOBBLE_BENCH=OFF -DQUOBBLE_ASSET_CACHE="$cache" "${launcher[@]}" >/dev/null
cmake --build build-web

# puppeteer-core drives the system's Chromium in the browser test and the benchmark.
if [ ! -d build-web/node/node_modules/puppeteer-core ]; then
  mkdir -p build-web/node
  [ -f build-web/node/package.json ] || echo '{ "private": true }' > build-web/node/package.json
  (cd build-web/node && npm install --no-audit --no-fund --loglevel=error puppeteer-core@24)
fi

echo "The site is in build-web/site/; the runner for node is build-web/quobble-headless.js"
if $serve; then
  exec node scripts/web/serve.mjs build-web/site "${PORT:-8080}"
fi
