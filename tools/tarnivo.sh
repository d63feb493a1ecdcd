#!/bin/bash
# The two ways in on a fresh Debian 12 machine:
#   bash tools/tarnivo.sh run   - installs what is missing, builds and starts the program
#   bash tools/tarnivo.sh test  - installs what is missing, builds and runs the whole test suite
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
run | test) ;;
*)
  echo "usage: bash tools/tarnivo.sh run|test" >&2
  exit 2
  ;;
esac

bash tools/install-deps.sh
make "$1"
