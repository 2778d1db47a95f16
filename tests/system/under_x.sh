#!/bin/sh
# A test program that needs what the offscreen platform lacks (window activation), run on a
# private X server. No window manager: one may refuse to activate a window when no user
# input came before the request, as in a test that clicks through Qt.
#   under_x.sh TEST-PROGRAM [ARGUMENTS...]
set -eu
. "$(dirname "$0")/lib.sh"
make_work
start_xvfb
"$@"
