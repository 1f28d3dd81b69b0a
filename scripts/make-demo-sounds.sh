#!/usr/bin/env bash
# Makes the demo level's sound clips (data/demo/audio) from synthesised tones and noise
# with sox. The clips are checked in; run this only to change them.
set -euo pipefail
out="$(dirname "$0")/../data/demo/audio"
mkdir -p "$out"
cd "$out"
S="sox -R -n"
# one-shots
$S -r 44100 -c 1 -b 16 chop.wav synth 0.22 brownnoise synth 0.22 sine amod 140 fade q 0.003 0.22 0.18 gain -3
$S -r 48000 -c 1 -b 16 chop_stone.wav synth 0.18 pinknoise synth 0.18 sine amod 900 fade q 0.002 0.18 0.15 gain -4
$S -r 48000 -c 1 -b 16 opened.wav synth 0.5 sine 660:330 fade q 0.01 0.5 0.3 gain -6
$S -r 48000 -c 1 -b 16 unlocked.wav synth 0.06 square 1800 fade q 0.002 0.06 0.04 pad 0 0.08 repeat 1 gain -10
$S -r 48000 -c 1 -b 16 click.wav synth 0.03 sine 2000 fade q 0.002 0.03 0.02 gain -8
$S -r 48000 -c 1 -b 16 unload.wav synth 0.25 sine 120:60 fade q 0.005 0.25 0.2 gain -3
$S -r 48000 -c 1 -b 16 craft_done.wav synth 0.3 sine 880 synth 0.3 sine mix 1320 fade q 0.01 0.3 0.2 pad 0 0.05 gain -8
# loops (played looping: no fades at the ends)
$S -r 48000 -c 1 -b 16 digging_loop.wav synth 1.0 brownnoise tremolo 3 80 gain -12
$S -r 48000 -c 1 -b 16 looting_loop.wav synth 0.8 pinknoise tremolo 6 60 gain -18
$S -r 48000 -c 1 -b 16 hammer_loop.wav synth 0.05 whitenoise fade q 0.001 0.05 0.04 pad 0 0.45 gain -10
$S -r 44100 -c 1 -b 16 chopping_loop.wav synth 0.22 brownnoise synth 0.22 sine amod 140 fade q 0.003 0.22 0.18 pad 0 0.43 gain -3
$S -r 48000 -c 1 -b 16 engine_loop.wav synth 1.0 sawtooth 55 tremolo 8 30 lowpass 400 gain -8
# music: a short tune in Ogg Vorbis at 22.05 kHz
notes="523.25 659.25 783.99 659.25 587.33 698.46 880.00 698.46"
parts=()
i=0
for n in $notes; do
  $S -r 22050 -c 1 -b 16 "note$i.wav" synth 0.5 triangle "$n" fade q 0.02 0.5 0.2 gain -14
  parts+=("note$i.wav"); i=$((i+1))
done
sox "${parts[@]}" theme.ogg
rm -f note*.wav
