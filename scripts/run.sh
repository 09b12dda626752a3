#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the program.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

configure_and_build "$ROOT/build" -DCMAKE_BUILD_TYPE=Release
exec "$ROOT/build/bin/Veltrano" "$@"
