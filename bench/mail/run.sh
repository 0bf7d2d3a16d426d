#!/usr/bin/env bash
# The mail session against real servers on loopback (the tests' Dovecot and Postfix, which run
# only as root):
#  (a) sending 20 messages, each with a zip of a 5 MB file zipped anew for every message, over
#      one signed-on session (ZipArchive over libzip, and VMime), against `zip -j` and `swaks` (STARTTLS, AUTH
#      PLAIN) doing the same for each message, in one run. Goal: the session within 1.5x.
#  (b) fetching the headers of 1,000 messages put straight into the Maildir, over IMAP and POP3
#      (fetch(false) after signing on). Goal: well within 2 s.
#  (c) the e-mail window shown on that inbox until its mail tree lists every message (signing on,
#      unread and then all fetched), and the longest time its interface thread stood still
#      meanwhile. Goals: within 2 s; never frozen (under 50 ms).
#
#   bench/mail/run.sh
#
# Environment:
#   BUILD_DIR  configured build folder (default: build; a relative folder is taken from the
#              repository root); the benchmark program is built there first
#   ROUNDS     measured rounds of each (default 3)
#   MESSAGES   messages sent per round (default 20)
#   MEGABYTES  size of the file zipped for each message (default 5)
#   FETCHED    messages in the mailbox for (b) (default 1000)
#
# Figures are wall time and processor time (user + system of the program, its threads and, for
# the tools, their processes); the servers' own work is in neither.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../common.sh"
rounds=${ROUNDS:-3}
messages=${MESSAGES:-20}
megabytes=${MEGABYTES:-5}
fetched=${FETCHED:-1000}
command -v zip >/dev/null || die "no zip"
command -v swaks >/dev/null || die "no swaks"

bench=$(bench_program vvi_bench_mail)
"$bench" send "$rounds" "$messages" "$megabytes"
"$bench" fetch "$rounds" "$fetched"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$(bench_program vvi_bench_mailtree)" "$rounds" "$fetched"
