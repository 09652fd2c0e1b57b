#!/usr/bin/env bash
# Renders each page of the program's window headlessly into docs/pictures,
# the pictures the README shows. Run it after a change to how a page looks.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

configure_and_build "$ROOT/build" -- zarvo-demo
"$ROOT/build/app/zarvo-demo" --headless --output-dir "$ROOT/docs/pictures"
