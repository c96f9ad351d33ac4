#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets into OUTDIR/<target>/: small fonts like the test
# fixtures, and slices of the real fonts in font/ (made at set-up, so the slices are cut here,
# at run time, and never kept in the repository).
# Usage: fuzz/make-seeds.sh OUTDIR
set -euo pipefail
cd "$(dirname "$0")/.."
out="$1"
mkdir -p "$out/render_fuzzer" "$out/shift_jis_fuzzer" "$out/conversion_fuzzer" "$out/encoded_font_fuzzer"
fonts="$(mktemp -d)"
trap 'rm -rf "$fonts"' EXIT

# One byte with the value $1.
byte() { printf "\\x$(printf %02x "$1")"; }
# A length byte followed by the bytes of the printf format $1.
piece() { local bytes; bytes="$(printf "$1"; echo x)"; bytes="${bytes%x}"; byte "${#bytes}"; printf '%s' "$bytes"; }

glyph() {  # name width rows...
  local name="$1" width="$2"; shift 2
  printf 'STARTCHAR %s\nENCODING 0\nBBX %s %s 0 -2\nBITMAP\n' "$name" "$width" "$#"
  for row in "$@"; do printf '%s\n' "$row"; done
  printf 'ENDCHAR\n'
}

# Fixture fonts.
{ printf 'STARTFONT 2.1\nCHARS 2\n'; glyph 2422 8 81 7e; glyph 2424 12 fff0 8010; printf 'ENDFONT\n'; } >"$fonts/small"
glyph 2422 16 8001 ffff 0000 >"$fonts/wide16"
glyph 2422 25 ffffff80 >"$fonts/wide25"
{ glyph 24221 8 f0; glyph 2422 8 0f; glyph 2422 8 ff; } >"$fonts/substring"
printf 'STARTCHAR 2422\r\nBBX 8 1 0 0\r\nBITMAP\r\n3c\r\nENDCHAR\r\n' >"$fonts/crlf"
{ glyph 2422 8 ff; printf '\x1a'; glyph 2424 8 ff; } >"$fonts/eof-mark"
{ printf '\x83STARTCHAR 2422\nBBX 8 1 0 0\nBITMAP\nff\nENDCHAR\n'; glyph 2422 8 0f; } >"$fonts/lead-byte"
printf 'STARTCHAR 2422\nBBX -5 1 0 0\nBITMAP\nff\nSTARTCHAR 2424\nBITMAP\nENDCHAR\n' >"$fonts/odd"
glyph 214a 12 FFF0 'f f' x0g1 '' >"$fonts/letters"

# Slices of the real fonts: the header and a few whole glyphs, and raw cuts through the file.
for real in font/*.bdf; do
  [[ -f "$real" ]] || continue
  name="$(basename "$real" .bdf)"
  awk '/^STARTCHAR/ { exit } { print }' "$real" >"$fonts/$name-header"
  awk '/^STARTCHAR (2422|2424|3021|214a)$/ { keep = 1 } keep { print } /^ENDCHAR/ { keep = 0 }' \
    "$real" >"$fonts/$name-glyphs"
  size="$(stat -c %s "$real")"
  # dd, not head in a pipe: a reader that stops early would fail the pipeline.
  dd if="$real" of="$fonts/$name-cut-start" iflag=skip_bytes,count_bytes skip=1500 count=1500 status=none
  dd if="$real" of="$fonts/$name-cut-middle" iflag=skip_bytes,count_bytes skip=$((size / 2)) count=2000 status=none
done

# render_fuzzer: [fg][bg][JIS text][chunk][font]
texts=('\x24\x22' '\x24\x22\x24\x24\x24\x22' '\x21\x4a' '\x30\x21\x24\x26\x24\x24')
i=0
for font in "$fonts"/*; do
  text="${texts[$((i % ${#texts[@]}))]}"
  { piece '#'; piece '.'; piece "$text"; byte $((i % 5)); cat "$font"; } >"$out/render_fuzzer/seed-$i"
  { piece '\x81\xa1'; piece '\x81\xa0'; piece "$text"; byte 0; cat "$font"; } >"$out/render_fuzzer/seed-sjis-$i"
  i=$((i + 1))
done

# conversion_fuzzer: [font choice][fg][bg][Shift-JIS text][font]
sources=('\x82\xa0' '\x82\xa0\x82\xa2\x82\xa0' '\x82\xa0\x31' '' '\x88\x9f\x82\xa4')
i=0
for font in "$fonts"/*; do
  source="${sources[$((i % ${#sources[@]}))]}"
  { byte $((i % 9)); piece '\x81\xa1'; piece '\x81\xa0'; piece "$source"; cat "$font"; } \
    >"$out/conversion_fuzzer/seed-$i"
  i=$((i + 1))
done

# shift_jis_fuzzer: texts at the edges of the ranges, and every lead byte with a few trails.
printf '\x82\xa0\x82\xa2' >"$out/shift_jis_fuzzer/aiu"
printf '\x88\x9f\x81\x40\x81\xa1\x81\xa0\x8a\xbf\x8e\x9a' >"$out/shift_jis_fuzzer/kanji"
printf '\x81\x7e\x81\x80\x81\x9e\x81\x9f\x81\xfc\x82\x82\x9f\xfc\xe0\x40' >"$out/shift_jis_fuzzer/edges"
printf '\x87\x40\x85\x40\xef\xfc' >"$out/shift_jis_fuzzer/unassigned"
printf 'a\x82\xa0' >"$out/shift_jis_fuzzer/ascii"
printf '\x82\xa0\x82' >"$out/shift_jis_fuzzer/lone-lead"
printf '\xf0\x40\x81\x7f\x81\xfd' >"$out/shift_jis_fuzzer/refused"
printf '\x82\xa0\x00\x82\xa2' >"$out/shift_jis_fuzzer/nul"
for lead in 129 159 224 239; do
  { for trail in 64 126 128 158 159 252; do byte "$lead"; byte "$trail"; done; } \
    >"$out/shift_jis_fuzzer/lead-$lead"
done

# encoded_font_fuzzer: [count][codes, two bytes each][font]: a BDF by encoding, its gzip, and the
# starts of the real PCF fonts (their tables of contents, properties and metrics), plain and
# compressed.
wanted() { byte 3; byte 0; byte 65; byte 36; byte 34; byte 48; byte 33; }
{ printf 'STARTFONT 2.1\nFONTBOUNDINGBOX 8 2 0 -1\nSTARTPROPERTIES 2\nCHARSET_REGISTRY "ISO10646"\n'
  printf 'CHARSET_ENCODING "1"\nENDPROPERTIES\nCHARS 2\n'
  printf 'STARTCHAR A\nENCODING 65\nDWIDTH 8 0\nBBX 6 2 1 -1\nBITMAP\n78\n84\nENDCHAR\n'
  printf 'STARTCHAR a\nENCODING 12354\nDWIDTH 9 0\nBBX 9 1 -1 0\nBITMAP\nff80\nENDCHAR\nENDFONT\n'; } >"$fonts/encoded.bdf"
{ wanted; cat "$fonts/encoded.bdf"; } >"$out/encoded_font_fuzzer/bdf"
{ wanted; gzip -c -n "$fonts/encoded.bdf"; } >"$out/encoded_font_fuzzer/bdf-gz"
# Lines that end in a lone CR, and a glyph of negative width.
tr '\n' '\r' <"$fonts/encoded.bdf" >"$fonts/encoded-cr.bdf"
{ wanted; cat "$fonts/encoded-cr.bdf"; } >"$out/encoded_font_fuzzer/bdf-cr"
{ wanted; sed 's/^BBX 6 2 1 -1$/BBX -6 2 1 -1/' "$fonts/encoded.bdf"; } >"$out/encoded_font_fuzzer/bdf-negative-width"
# gzip members that fail their checks: data changed after the check sum was taken, a cut
# trailer, a corrupt second member, a header check sum (FHCRC) that is wrong.
gzip -c -n "$fonts/encoded.bdf" >"$fonts/encoded.bdf.gz"
size="$(stat -c %s "$fonts/encoded.bdf.gz")"
{ wanted; head -c $((size - 8)) "$fonts/encoded.bdf.gz"; printf '\x00\x00\x00\x00'; tail -c 4 "$fonts/encoded.bdf.gz"; } \
  >"$out/encoded_font_fuzzer/bdf-gz-wrong-crc"
{ wanted; head -c $((size - 3)) "$fonts/encoded.bdf.gz"; } >"$out/encoded_font_fuzzer/bdf-gz-cut-trailer"
{ wanted; cat "$fonts/encoded.bdf.gz"; printf 'x' | gzip -c -n | head -c 14; printf '\x00\x00\x00\x00\x01\x00\x00\x00'; } \
  >"$out/encoded_font_fuzzer/bdf-gz-bad-second-member"
{ wanted; printf '\x1f\x8b\x08\x02\x00\x00\x00\x00\x00\x03\x34\x12'; tail -c +11 "$fonts/encoded.bdf.gz"; } \
  >"$out/encoded_font_fuzzer/bdf-gz-wrong-header-crc"
# PCF in every layout bdftopcf writes: rows padded to fewer bytes than a scan unit among them.
for pcf in font/pcf-layouts/p1-u4-lM.pcf font/pcf-layouts/p2-u4-mL.pcf \
  font/pcf-layouts/p1-u2-lM.pcf font/pcf-layouts/p4-u1-mM.pcf; do
  { byte 3; byte 0; byte 65; byte 0; byte 67; byte 0; byte 68; cat "$pcf"; } \
    >"$out/encoded_font_fuzzer/layout-$(basename "$pcf" .pcf)"
done

for name in jiskan16 7x14 unifont; do
  pcf="/usr/share/fonts/X11/misc/$name.pcf.gz"
  [[ -f "$pcf" ]] || continue
  zcat "$pcf" >"$fonts/$name.pcf"
  { wanted; dd if="$fonts/$name.pcf" iflag=count_bytes count=3000 status=none; } >"$out/encoded_font_fuzzer/$name-pcf"
  { wanted; dd if="$fonts/$name.pcf" iflag=count_bytes count=3000 status=none | gzip -c -n; } \
    >"$out/encoded_font_fuzzer/$name-pcf-gz"
done

# outline_font_fuzzer: [size][face][grey][text][font]: small fonts cut from the installed outline
# fonts (IPAGothic, DejaVu Sans Mono), a collection of both, and their first two thirds.
python3 fuzz/make-outline-seeds.py "$out/outline_font_fuzzer" \
  "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf:あ日g" \
  "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf:Agj"
