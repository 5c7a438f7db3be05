#!/usr/bin/env bash
# Regenerates the pictures compiled into Tonalux (see resources.qrc).
# Needs ImageMagick's convert and the FreeSerif font (Debian: fonts-freefont-ttf).
# The PNGs are committed, so building the program never runs this script.
# Every random step uses a fixed seed: running it twice gives the same pictures.
set -euo pipefail

cd "$(dirname "$0")"

FONT=${FONT:-/usr/share/fonts/truetype/freefont/FreeSerif.ttf}
if [[ ! -r $FONT ]]; then
    echo "make_pictures.sh: font $FONT not found (apt-get install fonts-freefont-ttf)" >&2
    exit 1
fi

# Drop the time stamps ImageMagick writes into PNGs so reruns are byte-identical.
PNG_OPTS=(-strip -define "png:exclude-chunks=date,time")

# --- Clefs ----------------------------------------------------------------
# Both clef pictures are 80 x 190 and are drawn for the boxes the score
# stretches them into (12 px between staff lines, 15 twips per pixel):
#   treble: 40 x 91 px box, top at 1320 twips, staff lines 1620..2340
#   bass:   40 x 96 px box, top at 2400 twips, staff lines 2700..3420
# so the staff lines fall on the rows below, in picture pixels.
# In FreeSerif both clef glyphs stand on the bottom staff line (baseline) and
# the two dots of the F clef are one staff space apart (77 px at 400 pt).
GLYPH_SPACE_AT_400PT=77

# render_clef GLYPH OUT BOX_HEIGHT_PX REF_LINE_FROM_BOTTOM ENLARGE X_SHIFT
#   REF_LINE_FROM_BOTTOM: staff line the glyph is hung on (counted from the bottom: 2 = G line, 4 = F line),
#   ENLARGE: glyph size relative to the font's own staff proportions
#   (anchored at that line), X_SHIFT: picture pixels right of centred.
render_clef() {
    local glyph=$1 out=$2 box_h=$3 ref_line=$4 enlarge=$5 xshift=$6
    local hi=8 # draw 8x larger, then shrink: gives sub-pixel placement and smooth edges
    # Screen staff lines sit 20, 32, .., 68 px below the box top; in the picture
    # that is scaled by 190/box_h vertically and by 80/40 horizontally.
    local space bottom_line aspect
    read -r space bottom_line aspect < <(awk -v h="$box_h" 'BEGIN{
        v = 190 / h; printf "%.6f %.6f %.6f\n", 12 * v, 68 * v, (h / 190) / (40 / 80) }')
    # Measure the glyph at 400 pt to know its width.
    local bbox
    bbox=$(convert -size 1200x1600 xc:white -fill black -font "$FONT" -pointsize 400 \
        -annotate +300+1000 "$glyph" -format '%@' info:)
    local gw=${bbox%%x*} rest=${bbox#*x}
    local gx=${rest#*+}; gx=${gx%%+*}
    local args
    args=$(awk -v sp="$space" -v bl="$bottom_line" -v rl="$ref_line" -v en="$enlarge" \
               -v gs="$GLYPH_SPACE_AT_400PT" -v gw="$gw" -v gx="$gx" -v asp="$aspect" \
               -v hi="$hi" -v xs="$xshift" 'BEGIN{
        k = sp * en / gs                     # picture px per glyph px at 400 pt
        ref_y = bl - (rl - 1) * sp           # picture row of the anchoring staff line
        base_y = ref_y + (rl - 1) * gs * k   # where the glyph baseline lands
        cw = 80 / asp                        # drawn wider, squeezed back to 80 below
        left = (cw - gw * k) / 2 + xs / asp  # centre the ink horizontally
        x = left - (gx - 300) * k
        printf "%d %d %.3f %.3f %.3f\n", cw * hi + 0.5, 190 * hi, 400 * k * hi, x * hi, base_y * hi }')
    local cw_hi ch_hi pt x y
    read -r cw_hi ch_hi pt x y <<<"$args"
    convert -size "${cw_hi}x${ch_hi}" xc:white -fill black -font "$FONT" -pointsize "$pt" \
        -annotate "+${x}+${y}" "$glyph" -filter Lanczos -resize '80x190!' \
        -colorspace Gray -depth 8 "${PNG_OPTS[@]}" "$out"
}

# U+1D11E MUSICAL SYMBOL G CLEF: curl on the second line from the bottom,
# a little larger than the font's own size so it reaches above the staff.
render_clef $'\U0001D11E' clef_treble.png 91 2 1.10 0
# U+1D122 MUSICAL SYMBOL F CLEF: dots around the second line from the top,
# enlarged like the G clef so the two look alike.
render_clef $'\U0001D122' clef_bass.png 96 4 1.10 0

# --- Wood -----------------------------------------------------------------
# Backdrop behind the keyboard: long horizontal streaks (noise stretched along
# x), a finer grain on top, a gentle wave so the grain is not ruler-straight,
# then mapped through a dark-to-light brown ramp.
convert -seed 2009 \
    \( -size 30x280 xc: +noise Random -colorspace Gray -filter Cubic -resize '900x280!' \) \
    \( -size 300x280 xc: +noise Random -colorspace Gray -filter Cubic -resize '900x280!' \
       -motion-blur 0x12+0 \) \
    -compose Blend -define compose:args=55 -composite \
    \( -size 6x46 xc: +noise Random -colorspace Gray -filter Cubic -resize '900x280!' \) \
    -compose Overlay -composite \
    -background gray50 -wave 5x420 -gravity center -crop 815x242+0+0 +repage \
    -auto-level -sigmoidal-contrast 5x45% \
    \( -size 1x256 gradient:'#2a1205-#ac6c3a' \) -clut \
    -depth 8 "${PNG_OPTS[@]}" wood.png

# --- Hand cursor ----------------------------------------------------------
# 32 x 32, white hand with a black outline on transparent, index finger up.
# Hot spot (fingertip): x = 12, y = 0.
# The outline is the hand's silhouette grown by one pixel, so overlapping
# shapes leave no seams; the inner lines mark the folded fingers, the thumb
# and the cuff.
HAND_SHAPES="roundrectangle 10,1 14,20 2,2
roundrectangle 14,8 18,20 2,2
roundrectangle 18,10 22,21 2,2
roundrectangle 22,12 26,22 2,2
roundrectangle 10,15 26,26 3,3
polygon 11,19 7,14 5,14 4,16 9,24 11,25
rectangle 12,27 24,30"
HAND_LINES="line 14,9 14,15 line 18,11 18,16 line 22,13 22,17 line 10,19 13,23 line 12,27 24,27"
convert -size 32x32 xc:none +antialias -fill white -stroke none -draw "$HAND_SHAPES" \
    \( +clone -channel A -morphology Dilate Diamond:1 +channel -fill black -colorize 100 \) \
    +swap -compose Over -composite \
    -fill none -stroke black -strokewidth 1 -draw "$HAND_LINES" \
    "${PNG_OPTS[@]}" PNG32:hand.png

# --- Window icon ----------------------------------------------------------
# A black quaver on a white disc ringed by eight colour sectors (red at the
# top, round through orange, yellow, green, cyan, blue, violet, magenta).
# Both sizes are drawn separately (the 16 px note pixel by pixel) and mapped
# onto one fixed 14-colour palette so no size goes over 16 colours.
WHEEL_COLOURS=('#e31a1c' '#ff8000' '#ffe000' '#2db52d' '#19c3e6' '#1f4fe0' '#7f2fd0' '#d8289c')
PALETTE=$(mktemp --suffix=.png)
trap 'rm -f "$PALETTE"' EXIT
palette_args=()
for c in "${WHEEL_COLOURS[@]}" white black '#404040' '#808080' '#c0c0c0' none; do
    palette_args+=("xc:$c")
done
convert "${palette_args[@]}" +append PNG32:"$PALETTE"

# wheel_mvg CENTRE RADIUS INNER_RADIUS [OVERLAP]: the eight sectors (oversized;
# clipped to the disc later) and the white middle. OVERLAP widens each sector
# by that many degrees so smoothed edges leave no seam between neighbours.
wheel_mvg() {
    awk -v c="$1" -v r="$2" -v ri="$3" -v o="${4:-0}" -v cols="${WHEEL_COLOURS[*]}" 'BEGIN{
        split(cols, col, " "); pi = atan2(0, -1); R = 2 * r
        for (i = 0; i < 8; i++) {
            a1 = (i * 45 - 90 - 22.5) * pi / 180; a2 = a1 + (45 + o) * pi / 180
            printf "fill %s path \"M %.2f,%.2f L %.2f,%.2f L %.2f,%.2f Z\" ", col[i + 1],
                   c, c, c + R * cos(a1), c + R * sin(a1), c + R * cos(a2), c + R * sin(a2) }
        printf "fill white circle %.2f,%.2f %.2f,%.2f", c, c, c + ri, c }'
}

# make_icon SIZE CENTRE RADIUS INNER_RADIUS NOTE_MVG ANTIALIAS(+|-) OUT
make_icon() {
    local n=$1 c=$2 r=$3 ri=$4 note=$5 aa=$6 out=$7
    convert -size "${n}x${n}" xc:none +antialias -draw "$(wheel_mvg "$c" "$r" "$ri")" \
        \( -size "${n}x${n}" xc:none +antialias -fill white \
           -draw "$(awk -v c="$c" -v r="$r" 'BEGIN{printf "circle %.2f,%.2f %.2f,%.2f", c, c, c + r, c}')" \) \
        -compose DstIn -composite \
        \( -size "${n}x${n}" xc:none "${aa}antialias" -fill black -stroke none -draw "$note" \) \
        -compose Over -composite +dither -remap "$PALETTE" "${PNG_OPTS[@]}" PNG32:"$out"
}

make_icon 32 15.5 15.6 10.6 "translate 13.5,19.5 rotate -25 ellipse 0,0 4.6,3.3 0,360
    rotate 25 translate -13.5,-19.5 rectangle 16.5,6 18.1,19.5
    path 'M 16.5,6 L 18.1,6 C 19,9.5 23.5,11 21.8,16.5 C 21.8,13.5 20,12.5 18.1,12.2 Z'" - icon32.png
make_icon 16 7.5 7.7 5.7 "rectangle 6,9 8,9 rectangle 5,10 8,10 rectangle 5,11 7,11
    rectangle 8,3 8,10 point 9,4 point 9,5 point 10,5 point 10,6 point 10,7" + icon16.png

# --- Desktop icons ----------------------------------------------------------
# The menu and the panel ask for 16, 32, 48, 64, 128 and 256 px. 16 and 32 are
# the window icons above; the larger ones are drawn afresh at their own size
# from the 32 px design (its coordinates scaled about the pixel centres),
# smoothed and in full colour, with a small margin round the disc.
QUAVER_32="translate 13.5,19.5 rotate -25 ellipse 0,0 4.6,3.3 0,360
    rotate 25 translate -13.5,-19.5 rectangle 16.5,6 18.1,19.5
    path 'M 16.5,6 L 18.1,6 C 19,9.5 23.5,11 21.8,16.5 C 21.8,13.5 20,12.5 18.1,12.2 Z'"

# make_large_icon SIZE OUT
make_large_icon() {
    local n=$1 out=$2
    local scale
    scale=$(awk -v n="$n" 'BEGIN{ s = n / 32; printf "affine %.6f,0,0,%.6f,%.6f,%.6f", s, s, s / 2 - 0.5, s / 2 - 0.5 }')
    convert -size "${n}x${n}" xc:none -draw "$scale $(wheel_mvg 15.5 15.0 10.2 0.6)" \
        \( -size "${n}x${n}" xc:none -fill white -draw "$scale circle 15.5,15.5 30.5,15.5" \) \
        -compose DstIn -composite \
        \( -size "${n}x${n}" xc:none -fill black -stroke none -draw "$scale $QUAVER_32" \) \
        -compose Over -composite "${PNG_OPTS[@]}" PNG32:"$out"
}

for size in 48 64 128 256; do
    make_large_icon "$size" "icon$size.png"
done
