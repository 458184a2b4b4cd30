#!/bin/bash
# Builds the fuzz targets with clang against the g++-built libraries of a build folder (only the importers are
# instrumented): build.sh [build folder] [output folder]. Run one with
#   fuzz_vendor_machine -max_len=4096 <corpus copied from fuzz/seeds/vendor_machine>
set -e
W=$(cd "$(dirname "$0")/../../.." && pwd); B=$(cd "${1:-$W/build}" && pwd); O=${2:-$B/fuzz}; mkdir -p $O
INC="-I$W/builder/import -I$W/scene/include -I$W/scene/opengl3.3 -I$W/engine/include -I$W/engine/src -I$W/framework/include -I$W/framework/ui/include -I$W/modelio/include $(wx-config --cxxflags 2>/dev/null) -DNDEBUG"
FLAGS="-std=c++20 -O1 -g -fsanitize=fuzzer-no-link,address,undefined"
for f in $W/builder/import/*.cpp; do clang++ $FLAGS $INC -c $f -o $O/$(basename $f .cpp).o & done; wait
LIBS="$B/scene/libvexel_static.a $B/engine/libzelengine_static.a /usr/lib/x86_64-linux-gnu/libpugixml.so.1.13 $B/framework/ui/libzelui.a $B/framework/libzelfw_app.a -pthread $(wx-config --libs all 2>/dev/null | sed 's/-lwx_gtk3u_webview-3.2//') -lGLEW -lGLX -lOpenGL -lGLU -lgobject-2.0 -lglib-2.0 -lavformat -lavcodec -lswresample -lavutil -lSDL2 -lfreetype -lfontconfig $B/modelio/libzelmodelio.a $B/framework/libzelfw_io.a $B/framework/libzelfw_core.a"
for r in "vendor_machine 1 .mch" "vendor_polygon 2 .ply" "machineworks 3 .xml" "okuma 4 .gnv" "mdlwrk 5 .xml"; do
  set -- $r
  clang++ $FLAGS -fsanitize=fuzzer $INC -DZEL_FUZZ_READER=$2 -DZEL_FUZZ_SUFFIX="\"$3\"" $W/builder/import/fuzz/ImportFuzz.cpp $(ls $O/*.o) $LIBS -o $O/fuzz_$1 &
done; wait
