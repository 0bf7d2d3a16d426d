#!/usr/bin/env bash
# Writes a small starting corpus for each fuzz target into FOLDER/<target>/ (default
# build-fuzz/seeds): rich text snippets, tiny pictures of every kind the picture reader knows
# (made by ImageMagick's convert), and sample data file lines. Nothing here is committed; the
# corpus is made afresh on every run.
#   fuzz/make-seeds.sh [FOLDER]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seeds="${1:-$root/build-fuzz/seeds}"
rm -rf "$seeds"
mkdir -p "$seeds"/{fuzz_rtf,fuzz_options,fuzz_colors,fuzz_history,fuzz_shortcut}
mkdir -p "$seeds"/{fuzz_picture_signatures,fuzz_picture_reader}

# seed <target> <name> <text>: a seed holding the text as it stands (printf escapes work).
seed() {
  printf "$3" > "$seeds/$1/$2"
}

# Rich text.
seed fuzz_rtf plain '{\\rtf1\\ansi Hello {\\b bold} and {\\i italic}\\par Second line}'
seed fuzz_rtf fonts '{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fcharset204 Courier New;}{\\f2\\fcharset128 MS Mincho;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\f0\\fs24 A \\cf1 red\\cf2 blue \\f1 \\'"'"'c0\\'"'"'e1 \\f2 \\'"'"'82\\'"'"'a0\\par}'
seed fuzz_rtf unicode '{\\rtf1\\ansi\\uc1 caf\\u233?\\uc2 \\u8364??\\u-3913?\\'"'"'e9\\~\\-\\_\\emdash\\bullet\\tab\\line end}'
seed fuzz_rtf paragraphs '{\\rtf1\\pard\\qc centred\\par\\pard\\qr\\li720\\ri360\\fi-360 right\\par\\pard\\qj\\sb120\\sa240 justified {\\ul under}{\\strike out}{\\ulnone plain}\\par}'
seed fuzz_rtf table '{\\rtf1\\trowd\\cellx1000\\cellx2000 \\intbl one\\cell two\\cell\\row\\pard after}'
seed fuzz_rtf skipped '{\\rtf1{\\*\\generator x;}{\\info{\\title T}{\\author A}}{\\header head}{\\footnote note}{\\pict\\pngblip 89504e47}{\\object x}{\\*\\unknown y}\\bin4 abcd text}'
seed fuzz_rtf nested '{\\rtf1{{{{{{{{a}}}}}}}}{\\b{\\i{\\ul deep}}}}}}extra'
seed fuzz_rtf truncated '{\\rtf1\\ansi{\\fonttbl{\\f0 Ar'

# Options.INI: the 36 lines the program writes, a short file, Windows line ends, Windows-1252.
options_lines=(/home/user/Pictures /home/user/Pictures/a.jpg 10 20 480 640 31
  ' 2.20000000000000E+0000' ' 2.20000000000000E+0000' 8 500 100 400 600 9 50
  https://www.google.com/ me@example.com you@example.com '' '' '' '' '' '' '' '' ''
  TRUE FALSE FALSE TRUE FALSE TRUE FALSE TRUE)
printf '%s\r\n' "${options_lines[@]}" > "$seeds/fuzz_options/full"
printf '%s\n' "${options_lines[@]:0:8}" > "$seeds/fuzz_options/short"
seed fuzz_options cp1252 '/home/caf\xe9\r\n/home/caf\xe9/b.png\r\n-5\r\n+7\r\n 12 \r\n1e3\r\n'

# Colors.Ini: the 29 colour settings.
colors=(-16777211 8421504 -16777208 -16777194 -16777208 -16777195 12632256 0 16777215 0
  16777215 0 16776960 0 16711680 16777215 -16777211 8421504 -16777208 32896 8421504 8388608
  16711680 32896 8421504 8388608 65535 255 8388608)
printf '%s\r\n' "${colors[@]}" > "$seeds/fuzz_colors/full"
printf '%s\n' "${colors[@]:0:5}" x > "$seeds/fuzz_colors/broken"

# History.Ini.
seed fuzz_history days '## 01/02/2026\r\n/p/a.jpg - \r\n/p/b.mp3 - \r\nhttps://example.com/page - \r\n## 02/02/2026\r\n/p/c.txt - \r\n/p/Beach - 2019.jpg - \r\n'
seed fuzz_history loose 'before any day\n## \n##x\n/p/d.AVI - rest\n/p/no extension\n/p/dot.\n'

# Internet shortcuts.
seed fuzz_shortcut plain '[InternetShortcut]\r\nURL=https://example.com/\r\n'
seed fuzz_shortcut keys '[DEFAULT]\r\nBASEURL=https://base.example/\r\n[InternetShortcut]\r\nurl=lower\r\nURL = spaced \r\nURLX=last=with=equals\r\nURL\r\nIconIndex=0\r\n'

# Pictures: a tiny gradient (with transparency where the kind has it) in every kind convert
# writes. Kinds recognised only by their name get a first line with the name's suffix (see
# fuzz/PictureInput.h).
pictures="$seeds/fuzz_picture_reader"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
convert -size 7x5 gradient:red-blue -strip "$work/source.png"
convert -size 7x5 gradient:none-green -strip "$work/alpha.png"
for kind in png jpg gif tif bmp bmp2 bmp3 ico cur webp mng pbm pgm ppm pam xpm xbm pcx dcx psd \
  sgi sun pict dpx cin vicar jp2 j2k; do
  convert "$work/source.png" "$kind:$work/seed"
  cp "$work/seed" "$pictures/$kind"
done
for kind in png gif tif psd tga; do
  convert "$work/alpha.png" "$kind:$work/seed"
  cp "$work/seed" "$pictures/alpha-$kind"
done
convert "$work/source.png" -compress lzw -define tiff:alpha=unassociated "tif:$pictures/tif-lzw"
convert "$work/source.png" -orient RightTop "tif:$pictures/tif-oriented"
convert "$work/source.png" -interlace plane "jpg:$pictures/jpg-progressive"
convert "$work/source.png" -colors 4 "png8:$pictures/png-palette"
convert "$work/source.png" -compress rle "bmp:$pictures/bmp-rle" 2>/dev/null || true
for named in tga:tga wbmp:wbmp g3:fax jbg:jbig palm:palm mtv:mtv avs:avs; do
  convert "$work/source.png" "${named#*:}:$work/seed"
  { printf '%s\n' "${named%%:*}"; cat "$work/seed"; } > "$pictures/named-${named%%:*}"
done

# le32 <value>: a 32-bit little-endian number as printf escapes.
le32() {
  printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) \
    $((($1 >> 16) & 255)) $((($1 >> 24) & 255))
}
# A DOS EPS file with a TIFF preview after its PostScript, and an animated cursor whose first
# frame is the icon above.
postscript=$'%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 7 5\n'
tiff_size=$(stat -c %s "$pictures/tif")
{
  printf '\xc5\xd0\xd3\xc6'
  printf "$(le32 30)$(le32 ${#postscript})$(le32 0)$(le32 0)"
  printf "$(le32 $((30 + ${#postscript})))$(le32 "$tiff_size")\xff\xff"
  printf '%s' "$postscript"
  cat "$pictures/tif"
} > "$pictures/eps-preview"
icon_size=$(stat -c %s "$pictures/ico")
{
  printf "RIFF$(le32 $((4 + 8 + 4 + 8 + icon_size + icon_size % 2)))ACON"
  printf "LIST$(le32 $((4 + 8 + icon_size + icon_size % 2)))framicon$(le32 "$icon_size")"
  cat "$pictures/ico"
  [ $((icon_size % 2)) -eq 0 ] || printf '\x00'
} > "$pictures/ani"

# The signature table and the containers see the same inputs.
cp "$pictures"/* "$seeds/fuzz_picture_signatures/"
printf '%%!PS-Adobe-3.0\n' > "$seeds/fuzz_picture_signatures/postscript"
printf '<?xml version="1.0"?><svg/>' > "$seeds/fuzz_picture_signatures/svg"

echo "seeds in $seeds"
