#!/usr/bin/env bash
# Loading an organizer store of 1,000 lists and 100,000 items into the Organize tab's tree, and
# saving it, against reading and writing the same bytes, in one run (warm cache, medians).
# Goals: the load within 5x of reading and splitting the lines; the save within 3x of writing the
# bytes with the data file writer; the Organize tab usable (the tree shown with every node
# expanded) within 300 ms.
#
#   bench/organizer/run.sh
#
# Environment:
#   BUILD_DIR  configured build folder (default: build; a relative folder is taken from the
#              repository root); the benchmark program is built there first
#   LISTS      lists, a multiple of 10 (default 1000): 30% video, 30% music, 40% photo albums
#   ITEMS      items in all lists (default 100000), 20 to 180 in one list
#   ROUNDS     measured rounds of each (default 5)
#
# The four files are generated in a throwaway folder, UTF-8 with CR LF line ends: lists with
# names, descriptions and kinds as typed, one in ten with one of eight bitmap icons; items with
# the file name, a full path in a folder of their list, and either the description new items get
# or a description as typed; some names with letters beyond ASCII.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../common.sh"
lists=${LISTS:-1000}
items=${ITEMS:-100000}
rounds=${ROUNDS:-5}
((lists > 0 && lists % 10 == 0)) || die "LISTS must be a positive multiple of 10"
((items >= lists)) || die "ITEMS must be at least LISTS"

bench=$(bench_program vvi_bench_organizer)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
store="$work/store"
mkdir -p "$store" "$work/icons"

# Eight 2 x 2 bitmaps of 24 bits, each of its own colour.
for n in 0 1 2 3 4 5 6 7; do
    pixel=$(printf '\\x%02x\\x%02x\\x%02x' $((n * 30)) $((255 - n * 30)) $((n * 15)))
    printf "BM\x46\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x02\0\0\0\x02\0\0\0\x01\0\x18\0\0\0\0\0\x10\0\0\0\x13\x0b\0\0\x13\x0b\0\0\0\0\0\0\0\0\0\0${pixel}${pixel}\0\0${pixel}${pixel}\0\0" \
        >"$work/icons/icon$n.BMP"
done

awk -v lists="$lists" -v items="$items" -v store="$store" -v icons="$work/icons" 'BEGIN {
    srand(11)
    split("Holiday Summer Winter Family Party Concert Garden Trip Wedding Birthday Beach Mountains", topic, " ")
    split("Zürich Paris Köln Lisboa Kraków Oslo Málaga Rome", place, " ")
    split("avi mpg wmv mp4", vext, " ")
    split("mp3 wav wma mid", mext, " ")
    split("jpg jpeg bmp png", pext, " ")
    for (l = 0; l < lists; l++) {
        if (l < lists * 3 / 10) {
            kind = "V"; folder = "/home/user/Videos"; word = "clips"
        } else if (l < lists * 6 / 10) {
            kind = "M"; folder = "/home/user/Music"; word = "songs"
        } else {
            kind = "A"; folder = "/home/user/Pictures"; word = "pictures"
        }
        name = sprintf("%s %s %d", topic[l % 12 + 1], place[int(l / 12) % 8 + 1], 2000 + l % 25)
        if (l % 7 == 0)
            name = name " - " word
        name = name " #" l
        icon = (l % 10 == 0) ? sprintf("%s/icon%d.BMP", icons, int(l / 10) % 8) : " "
        listFile = (kind == "A") ? store "/Organizer2.Ini" : store "/Organizer.Ini"
        itemFile = (kind == "A") ? store "/Organizer2D.Ini" : store "/OrganizerD.Ini"
        printf "%s|@|%s|@|%s %s with friends and family, %d %s|@|%s\r\n", name, icon, topic[l % 12 + 1], word, 1990 + l % 35, place[l % 8 + 1], kind >listFile
        # 20 to 180 items, the last list takes what is left.
        count = (l == lists - 1) ? items - given : int(items / lists) - 80 + int(rand() * 161)
        if (given + count > items - (lists - 1 - l)) count = items - (lists - 1 - l) - given
        if (count < 1) count = 1
        given += count
        for (i = 0; i < count; i++) {
            n = l * 1000 + i
            if (kind == "V") file = sprintf("clip_%06d.%s", n, vext[n % 4 + 1])
            else if (kind == "M") file = sprintf("%s - track %02d.%s", place[n % 8 + 1], i % 99 + 1, mext[n % 4 + 1])
            else file = sprintf("IMG_%06d.%s", n, pext[n % 4 + 1])
            path = sprintf("%s/%s %d/%s", folder, topic[l % 12 + 1], 2000 + l % 25, file)
            if (i % 3 == 0)
                description = file " Description Entry"
            else
                description = sprintf("%s at the %s, %s %d", topic[(l + i) % 12 + 1], word, place[i % 8 + 1], 1990 + i % 35)
            printf "%s|@|%s|@|%s|@|%s|@|%s\r\n", name, file, path, description, kind >itemFile
        }
    }
}'

for f in Organizer.Ini OrganizerD.Ini Organizer2.Ini Organizer2D.Ini; do
    echo "$f: $(wc -l <"$store/$f") lines, $(du -h "$store/$f" | cut -f1)"
done
QT_QPA_PLATFORM=offscreen "$bench" "$store" "$rounds"
