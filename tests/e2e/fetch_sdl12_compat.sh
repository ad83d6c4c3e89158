#!/bin/sh
# Makes FOLDER/lib hold sdl12-compat's libSDL-1.2.so.0: Debian's libsdl1.2-compat package,
# downloaded with apt-get and unpacked with dpkg -x inside FOLDER, so that the system's SDL 1.2
# stays as it is. A library already unpacked there is kept. Any failure ends with a message and
# a non-zero status: the tests that need the library must not pass without it.
set -eu
[ $# -eq 1 ] || { echo "usage: $0 FOLDER" >&2; exit 2; }
folder=$1
library=libSDL-1.2.so.0

if [ -f "$folder/lib/$library" ]; then
    echo "sdl12-compat: $(readlink -f "$folder/lib/$library")"
    exit 0
fi

mkdir -p "$folder"
cd "$folder"
rm -rf download root lib system
mkdir download
# apt-get writes the package into the current folder.
if ! (cd download && apt-get download -q libsdl1.2-compat); then
    echo "sdl12-compat: apt-get download libsdl1.2-compat failed" \
         "(are the package lists up to date? apt-get update)" >&2
    exit 1
fi
set -- download/libsdl1.2-compat_*.deb
[ -f "$1" ] || { echo "sdl12-compat: no package was downloaded" >&2; exit 1; }
dpkg -x "$1" root
found=$(find root -name "$library" -path '*sdl12-compat*' | head -n 1)
if [ -z "$found" ]; then
    echo "sdl12-compat: the package holds no $library" >&2
    exit 1
fi
if [ ! -e "$found" ]; then
    # From Debian 13 on, the package only links to the library of the system's own SDL 1.2,
    # which is sdl12-compat itself there: the tests run on that one.
    system_dir=/${found#root/}
    system_dir=$(dirname "$(dirname "$system_dir")")
    case $(readlink -f "$system_dir/$library") in
        */libSDL-1.2.so.1.2.[5-9][0-9]*) ;;
        *) echo "sdl12-compat: the package's $library links to a library that is not there" >&2; exit 1 ;;
    esac
    mkdir system
    ln -s "$system_dir/$library" "system/$library"
    found="system/$library"
fi
ln -s "$(dirname "$found")" lib
echo "sdl12-compat: $(readlink -f "lib/$library")"
