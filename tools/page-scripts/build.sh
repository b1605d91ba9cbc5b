#!/usr/bin/env bash
# Installs the pinned libraries and the bundler (package-lock.json) and
# rebuilds the page scripts under pages/assets/. Run after changing
# src/ or a version; commit the output with the change.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
npm ci --silent --no-audit --no-fund
node build.mjs
