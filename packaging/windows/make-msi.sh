#!/usr/bin/env bash
# Builds the Windows installer from packaging/windows/navlore.wxs with wixl:
#   packaging/windows/make-msi.sh STAGE VERSION ICON OUT.msi
# STAGE holds navlore.exe and 읽어보기.txt (tools/package-windows.sh's stage of the zip), ICON is
# navlore.ico (build folder, hosts/win32/).
#
# The Korean names and texts go into the MSI in code page 949. wixl 0.101 writes its tables'
# strings in the code page of the "Windows language" it assumes (libgsf's, from WINDOWS_LANGUAGE
# or the locale; under C.UTF-8 a Western one, in which Hangul cannot be written: wixl then drops
# such strings, the read-me's name, or crashes on a text that mixes Latin letters and Hangul)
# and does not mark the database with Product/@Codepage. So both steps run with
# WINDOWS_LANGUAGE=ko_KR: wixl writes code page 949, and msibuild then marks the database as
# code page 949 (_ForceCodepage), so that Windows Installer reads it so on every Windows, not
# only on a Korean one.
set -euo pipefail
stage=$(realpath "$1")
version=$2
icon=$(realpath "$3")
out=$(realpath -m "$4")
cd "$(dirname "$0")/../.."
export WINDOWS_LANGUAGE=ko_KR
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# wixl takes the files from the folder of the source, by relative names.
cp packaging/windows/navlore.wxs "$stage/navlore.exe" "$stage/읽어보기.txt" "$work/"
cp "$icon" "$work/navlore.ico"
(cd "$work" && wixl --arch x64 -D Version="$version" -o navlore.msi navlore.wxs)
printf '\r\n\r\n949\t_ForceCodepage\r\n' >"$work/_ForceCodepage.idt"
msibuild "$work/navlore.msi" -i "$work/_ForceCodepage.idt"
# The read-me's name is the check that the code page held.
msiinfo export "$work/navlore.msi" File | grep -q $'\t읽어보기.txt\t' ||
    { echo "make-msi: the MSI's Korean names did not survive" >&2; exit 1; }
mv "$work/navlore.msi" "$out"
