#!/usr/bin/env bash
# Builds and starts the program. With no display it renders headlessly to
# PNG files instead and prints where they are.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

configure_and_build "$ROOT/build" -- zarvo-demo
exec "$ROOT/build/app/zarvo-demo" --output-dir "$ROOT/build/screenshots" "$@"
