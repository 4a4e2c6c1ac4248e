#!/usr/bin/env bash
# Installs what the fuzz build needs on top of the ordinary build: clang and its libFuzzer runtime.
set -euo pipefail
exec "$(dirname "$0")/../scripts/install-deps.sh" clang libclang-rt-14-dev
