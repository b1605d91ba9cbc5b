#!/usr/bin/env bash
# Makes the sample sound, video, captions and poster the Sound and Video
# lessons play, into pages/assets/media/, then checks that every file the
# program plays decodes with the GStreamer plugins it runs with, that the MP4
# meant for other browsers decodes with ffmpeg, and that every caption cue
# lies inside its media.
#
#   tools/make-media.sh           make everything, then check it
#   tools/make-media.sh --check   only check what is there
#
# Needs the --dev packages of tools/install-deps.sh. Re-running gives
# byte-identical files: the speech synthesiser, sox (-R) and the encoders
# (one thread, bit-exact, no metadata) have no randomness or timestamps.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/pages/assets/media"

# What is said. The caption files are written from these same strings and the
# measured length of each spoken sentence, so text and timing cannot drift.
sound_lines=(
    "Welcome to the Sound lesson."
    "This sound is played by the HTML audio element."
)
video_lines=(
    "This is the Video lesson."
    "Watch the white square move across the colour bars."
)
voice=(-v en-gb -s 150)

rate=48000         # Opus only takes 48 kHz; everything is mixed at that rate
video_length=7.5   # seconds
video_fps=25
video_size=320x180
tone_length=1.0    # the test-pattern ident before anyone speaks
square=32          # side of the moving square, pixels
square_y=44
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

bitexact=(-fflags +bitexact -flags:v +bitexact -flags:a +bitexact -map_metadata -1)

die() {
    echo "make-media: $*" >&2
    exit 1
}

# Seconds as a WebVTT timestamp, hh:mm:ss.ttt.
stamp() {
    awk -v t="$1" 'BEGIN {
        ms = int(t * 1000 + 0.5)
        printf "%02d:%02d:%02d.%03d", int(ms / 3600000), int(ms / 60000) % 60,
               int(ms / 1000) % 60, ms % 1000
    }'
}

add() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.6f", a + b }'; }

# Speaks one line into a 48 kHz mono WAV with the synthesiser's leading and
# trailing silence cut off, so its length is the length of the speech itself.
speak() {
    local text=$1 wav=$2
    espeak-ng "${voice[@]}" -w "$work/raw.wav" "$text"
    sox -R "$work/raw.wav" -r "$rate" -b 16 "$wav" \
        silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse \
        rate -v "$rate" norm -1
}

silence() { sox -R -n -r "$rate" -c 1 -b 16 "$2" trim 0 "$1"; }

length() { soxi -D "$1"; }

cue() {
    printf '%s\n%s --> %s\n%s\n\n' "$1" "$(stamp "$2")" "$(stamp "$3")" "$4"
}

make_sound() {
    local lead=0.3 gap=0.6 tail=0.5
    speak "${sound_lines[0]}" "$work/s1.wav"
    speak "${sound_lines[1]}" "$work/s2.wav"
    silence "$lead" "$work/lead.wav"
    silence "$gap" "$work/gap.wav"
    silence "$tail" "$work/tail.wav"
    sox -R "$work/lead.wav" "$work/s1.wav" "$work/gap.wav" "$work/s2.wav" "$work/tail.wav" \
        "$work/sound.wav"

    local s1_end s2_start s2_end
    s1_end=$(add "$lead" "$(length "$work/s1.wav")")
    s2_start=$(add "$s1_end" "$gap")
    s2_end=$(add "$s2_start" "$(length "$work/s2.wav")")
    {
        printf 'WEBVTT - Sound lesson sample\n\n'
        cue 1 "$lead" "$s1_end" "${sound_lines[0]}"
        cue 2 "$s2_start" "$s2_end" "${sound_lines[1]}"
    } >"$out/sound_sample.vtt"

    ffmpeg -nostdin -loglevel error -y -i "$work/sound.wav" "${bitexact[@]}" \
        -c:a libopus -b:a 32k -ac 1 "$out/sound_sample.ogg"
    # No ID3 tag: ffmpeg's would name its own version, and nothing reads it.
    ffmpeg -nostdin -loglevel error -y -i "$work/sound.wav" "${bitexact[@]}" \
        -c:a libmp3lame -b:a 64k -ar 44100 -ac 1 -id3v2_version 0 -write_id3v1 0 \
        "$out/sound_sample.mp3"
}

make_video() {
    local speech_start=1.5 gap=0.4
    speak "${video_lines[0]}" "$work/v1.wav"
    speak "${video_lines[1]}" "$work/v2.wav"

    local v1_end v2_start v2_end
    v1_end=$(add "$speech_start" "$(length "$work/v1.wav")")
    v2_start=$(add "$v1_end" "$gap")
    v2_end=$(add "$v2_start" "$(length "$work/v2.wav")")
    awk -v e="$v2_end" -v l="$video_length" 'BEGIN { exit !(e + 0.2 <= l) }' ||
        die "the video's speech ends at ${v2_end}s, too late for a ${video_length}s clip"

    # 1 kHz ident, a pause, then the two sentences, padded to the clip's length.
    sox -R -n -r "$rate" -c 1 -b 16 "$work/tone.wav" \
        synth "$tone_length" sine 1000 vol 0.25 fade h 0.02 "$tone_length" 0.02
    silence "$(add "$speech_start" "-$tone_length")" "$work/pause.wav"
    silence "$gap" "$work/gap.wav"
    silence "$video_length" "$work/rest.wav"
    sox -R "$work/tone.wav" "$work/pause.wav" "$work/v1.wav" "$work/gap.wav" "$work/v2.wav" \
        "$work/rest.wav" "$work/video.wav" trim 0 "$video_length"

    # Colour bars with a title; while the second sentence is spoken a white
    # square crosses from the left edge to the right edge.
    local travel
    travel=$(awk -v s="$v2_start" -v l="$video_length" 'BEGIN { printf "%.3f", l - 0.3 - s }')
    local graph="smptehdbars=size=$video_size:rate=$video_fps:duration=${video_length}[bars];"
    graph+="color=white:size=${square}x${square}:rate=$video_fps:duration=${video_length}[sq];"
    graph+="[bars][sq]overlay=eval=frame:y=$square_y"
    graph+=":x='(W-w)*min(max((t-$v2_start)/$travel,0),1)':enable='gte(t,$v2_start)',"
    graph+="drawtext=fontfile=$font:text='Video lesson':fontsize=18:fontcolor=white"
    graph+=":box=1:boxcolor=black@0.6:boxborderw=4:x=(w-tw)/2:y=10,format=yuv420p"

    ffmpeg -nostdin -loglevel error -y -f lavfi -i "$graph" -i "$work/video.wav" \
        "${bitexact[@]}" -t "$video_length" \
        -c:v libvpx-vp9 -b:v 0 -crf 36 -deadline good -cpu-used 2 -row-mt 0 -threads 1 \
        -g "$video_fps" -c:a libopus -b:a 40k -ac 1 \
        "$out/video_sample.webm"
    # The MP4 every browser elsewhere plays: H.264 Constrained Baseline with
    # AAC-LC, its index first so a player can start before the end arrives.
    # x264 writes its version and settings into an SEI message; it is dropped,
    # like the other encoders' metadata.
    ffmpeg -nostdin -loglevel error -y -f lavfi -i "$graph" -i "$work/video.wav" \
        "${bitexact[@]}" -t "$video_length" \
        -c:v libx264 -profile:v baseline -level:v 3.0 -preset veryslow -crf 30 -threads 1 \
        -g "$video_fps" -pix_fmt yuv420p -bsf:v filter_units=remove_types=6 \
        -c:a aac -b:a 48k -ac 1 -movflags +faststart \
        "$out/video_sample.mp4"

    # The poster shows the square half-way across, straight from the pattern
    # rather than from a decoded (lossy) frame.
    local poster_frame
    poster_frame=$(awk -v s="$v2_start" -v t="$travel" -v f="$video_fps" \
        'BEGIN { printf "%d", (s + t / 2) * f }')
    ffmpeg -nostdin -loglevel error -y -f lavfi -i "$graph" "${bitexact[@]}" \
        -vf "select=eq(n\,$poster_frame)" -frames:v 1 -pix_fmt rgb24 \
        "$out/video_sample_poster.png"

    {
        printf 'WEBVTT - Video lesson sample\n\n'
        cue 1 0 "$tone_length" "[Steady tone over colour bars]"
        cue 2 "$speech_start" "$v1_end" "${video_lines[0]}"
        cue 3 "$v2_start" "$v2_end" "${video_lines[1]}"
    } >"$out/video_sample.vtt"
    {
        printf 'WEBVTT - Video lesson sample chapters\n\n'
        cue 1 0 "$speech_start" "Colour bars and tone"
        cue 2 "$speech_start" "$v2_start" "Welcome"
        cue 3 "$v2_start" "$video_length" "The moving square"
    } >"$out/video_sample_chapters.vtt"
}

# Media length in seconds, as GStreamer itself reports it.
gst_length() {
    gst-discoverer-1.0 "$1" | awk '/^ *Duration:/ {
        split($2, p, ":"); printf "%.3f", p[1] * 3600 + p[2] * 60 + p[3]
    }'
}

check_media() {
    local file=$1 mode=$2 log
    log=$(gst-discoverer-1.0 -v "$file" 2>&1) || die "$file: gst-discoverer failed: $log"
    grep -q '^Done discovering' <<<"$log" || die "$file: not discovered: $log"
    grep -qi 'missing plugin\|error' <<<"$log" && die "$file: $log"

    # Decode every stream to the end into raw caps; a missing decoder or a
    # corrupt packet stops the pipeline with an error and a non-zero exit.
    local pipe=(filesrc "location=$file" ! decodebin name=d)
    [[ $mode == *a* ]] &&
        pipe+=(d. ! queue ! audioconvert ! "audio/x-raw" ! fakesink name=audio silent=false)
    [[ $mode == *v* ]] &&
        pipe+=(d. ! queue ! videoconvert ! "video/x-raw" ! fakesink name=video silent=false)
    log=$(gst-launch-1.0 -v "${pipe[@]}" 2>&1) || die "$file: decoding failed: $log"

    # A cut-off file decodes without error up to the cut and still declares its
    # full length in the header, so each stream's last decoded sample must
    # reach that length.
    local declared stream reached
    declared=$(gst_length "$file")
    for stream in audio video; do
        [[ $mode == *${stream:0:1}* && $declared != 0.000 ]] || continue
        reached=$(awk -v s="$stream" '
            function secs(v, p) { split(v, p, ":"); return p[1] * 3600 + p[2] * 60 + p[3] }
            index($0, "(" s ":sink)") && / pts: [0-9]/ {
                match($0, / pts: [0-9:.]+/); pts = secs(substr($0, RSTART + 6, RLENGTH - 6))
                dur = 0
                if (match($0, / duration: [0-9:.]+/)) dur = secs(substr($0, RSTART + 11, RLENGTH - 11))
                if (pts + dur > end) end = pts + dur
            }
            END { printf "%.3f", end }' <<<"$log")
        awk -v r="$reached" -v d="$declared" 'BEGIN { exit !(r >= d - 0.15) }' ||
            die "$file: $stream decodes only to ${reached}s of ${declared}s"
    done
    local decoders
    decoders=$(grep -o '/GstPipeline:pipeline0/GstDecodeBin:d/Gst[A-Za-z0-9]*:[a-z0-9]*' <<<"$log" |
        sed 's|.*/Gst[A-Za-z0-9]*:||' | grep -E 'dec|parse' | sort -u | tr '\n' ' ')
    grep -q 'Got EOS' <<<"$log" || die "$file: decoding did not reach the end: $log"

    log=$(gst-launch-1.0 playbin "uri=file://$file" \
        audio-sink="fakesink sync=false" video-sink="fakesink sync=false" 2>&1) ||
        die "$file: playbin failed: $log"

    local container
    container=$(gst-discoverer-1.0 "$file" | sed -n 's/^ *container #0: //p')
    printf '  %-26s %7s bytes  %6ss  %-5s %s\n' "$(basename "$file")" "$(stat -c %s "$file")" \
        "$(gst_length "$file")" "${container:--}" "$decoders"
}

# The MP4 is for other browsers: the plugin sets the program runs with have no
# H.264 or AAC decoder, so ffmpeg checks it instead. A cut-off or corrupt file
# makes the decoder report an error.
check_mp4() {
    local file=$1 streams log
    streams=$(ffprobe -v error -show_entries stream=codec_type,codec_name,profile \
        -of csv=p=0 "$file") || die "$file: ffprobe failed"
    [[ $streams == $'h264,Constrained Baseline,video\naac,LC,audio' ]] ||
        die "$file: expected H.264 Constrained Baseline and AAC-LC, found: $streams"
    log=$(ffmpeg -nostdin -v error -xerror -i "$file" -f null - 2>&1) || die "$file: decoding failed: $log"
    [[ -z $log ]] || die "$file: $log"
    printf '  %-26s %7s bytes  %6ss  %-5s %s\n' "$(basename "$file")" "$(stat -c %s "$file")" \
        "$(ffmpeg_length "$file")" MP4 "h264 aac (ffmpeg; not played here)"
}

ffmpeg_length() {
    ffprobe -v error -show_entries format=duration -of csv=p=0 "$1" | awk '{ printf "%.3f", $1 }'
}

# A small WebVTT check: header, blank line, then cues of an optional id, a
# timing line, and text; times ordered, each cue inside the media.
check_vtt() {
    local vtt=$1 media_length=$2
    python3 - "$vtt" "$media_length" <<'EOF'
import re, sys
path, length = sys.argv[1], float(sys.argv[2])
data = open(path, "rb").read()
text = data.decode("utf-8")
fail = lambda msg: sys.exit(f"{path}: {msg}")
if "\r" in text:
    fail("carriage returns")
lines = text.split("\n")
if not re.fullmatch(r"WEBVTT([ \t].*)?", lines[0]):
    fail("does not start with WEBVTT")
if lines[1] != "":
    fail("no blank line after the header")
stamp = r"(\d{2,}):([0-5]\d):([0-5]\d)\.(\d{3})"
timing = re.compile(rf"{stamp} --> {stamp}(?: .*)?")
seconds = lambda g: int(g[0]) * 3600 + int(g[1]) * 60 + int(g[2]) + int(g[3]) / 1000
blocks = [b for b in "\n".join(lines[2:]).split("\n\n") if b.strip()]
if not blocks:
    fail("no cues")
last_start = 0.0
for block in blocks:
    rows = block.strip("\n").split("\n")
    if "-->" not in rows[0]:
        rows = rows[1:]
    m = timing.fullmatch(rows[0]) if rows else None
    if not m:
        fail(f"bad timing line in cue {block!r}")
    start, end = seconds(m.groups()[:4]), seconds(m.groups()[4:])
    if not start < end:
        fail(f"cue ends before it starts: {rows[0]}")
    if start < last_start:
        fail(f"cues out of order at {rows[0]}")
    if end > length + 0.001:
        fail(f"cue {rows[0]} ends after the media ({length}s)")
    if len(rows) < 2 or any(not r.strip() or "-->" in r for r in rows[1:]):
        fail(f"cue {rows[0]} has no text or a stray arrow")
    last_start = start
print(f"  {path.rsplit('/', 1)[-1]:26} {len(blocks)} cues, last ends {end:.3f}s of {length:.3f}s")
EOF
}

check_all() {
    for f in sound_sample.ogg sound_sample.mp3 sound_sample.vtt video_sample.webm \
        video_sample.mp4 video_sample.vtt video_sample_chapters.vtt video_sample_poster.png; do
        [[ -s "$out/$f" ]] || die "missing $out/$f"
    done
    echo "make-media: decoding with $(gst-launch-1.0 --version | head -n 1)"
    check_media "$out/sound_sample.ogg" a
    check_media "$out/sound_sample.mp3" a
    check_media "$out/video_sample.webm" av
    check_mp4 "$out/video_sample.mp4"
    check_media "$out/video_sample_poster.png" v

    # Both formats of one sample must be the same length, or the captions fit
    # only one of them.
    local sound webm mp4
    sound=$(gst_length "$out/sound_sample.ogg")
    webm=$(gst_length "$out/video_sample.webm")
    mp4=$(ffmpeg_length "$out/video_sample.mp4")
    awk -v a="$sound" -v b="$(gst_length "$out/sound_sample.mp3")" -v c="$webm" -v d="$mp4" \
        'BEGIN { d1 = a - b; d2 = c - d; exit !(d1 * d1 < 0.01 && d2 * d2 < 0.01) }' ||
        die "the two formats of a sample differ in length"

    echo "make-media: captions"
    check_vtt "$out/sound_sample.vtt" "$sound"
    check_vtt "$out/video_sample.vtt" "$webm"
    check_vtt "$out/video_sample_chapters.vtt" "$webm"

    local total
    total=$(du -cb "$out"/*.{ogg,mp3,webm,mp4,png,vtt} | tail -n 1 | cut -f 1)
    ((total < 2 * 1024 * 1024)) || die "media total $total bytes, over 2 MiB"
    echo "make-media: all media $total bytes"
}

for tool in gst-discoverer-1.0 gst-launch-1.0 ffprobe ffmpeg python3; do
    command -v "$tool" >/dev/null || die "$tool is missing; run tools/install-deps.sh --dev"
done
if [[ "${1:-}" != "--check" ]]; then
    for tool in espeak-ng sox soxi; do
        command -v "$tool" >/dev/null || die "$tool is missing; run tools/install-deps.sh --dev"
    done
    [[ -f $font ]] || die "$font is missing; run tools/install-deps.sh"
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$out"
    make_sound
    make_video
fi
check_all
