#!/bin/sh
# Runs a program of the browser build under Node (CTest's emulator for build-web). emscripten
# 3.1.6's loader breaks on the fetch that Node 18 and later have built in.
exec node --no-experimental-fetch "$@"
