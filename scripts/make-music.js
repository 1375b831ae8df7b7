// Composes and renders the game's music: a 96-second theme (48 bars at 120 bpm in F major) as a
// stereo 44.1 kHz 32-bit float WAV. Every note is written into a buffer exactly one loop long,
// wrapping at its end, and the reverb runs round the buffer twice, so whatever rings past the
// last bar sounds over the first: the loop has no seam. Deterministic: the noise is seeded.
// Usage: node scripts/make-music.js OUT.wav
'use strict';

const fs = require('fs');

const RATE = 44100;
const BAR = 2; // seconds: 4 beats at 120 bpm
const STEP = BAR / 16; // a sixteenth
const BARS = 48;
const FRAMES = BARS * BAR * RATE;
const left = new Float32Array(FRAMES);
const right = new Float32Array(FRAMES);

// --- sound sources ----------------------------------------------------------------------------

let seed = 0x2545f491;
function noise() {
  seed ^= seed << 13;
  seed ^= seed >>> 17;
  seed ^= seed << 5;
  return (seed >>> 0) / 2147483648 - 1;
}

const NAMES = { C: 0, 'C#': 1, Db: 1, D: 2, 'D#': 3, Eb: 3, E: 4, F: 5, 'F#': 6, Gb: 6, G: 7, 'G#': 8, Ab: 8, A: 9, 'A#': 10, Bb: 10, B: 11 };
function midi(note) {
  const m = /^([A-G][#b]?)(-?\d)$/.exec(note);
  if (!m) throw new Error(`bad note ${note}`);
  return 12 * (Number(m[2]) + 1) + NAMES[m[1]];
}
const hz = (m) => 440 * 2 ** ((m - 69) / 12);

// Adds a mono signal at START seconds, panned (-1 left .. 1 right, equal power), wrapping round
// the loop. fn(i, t) gives the sample i frames (t seconds) into the sound.
function add(start, seconds, pan, gain, fn) {
  const first = Math.round(start * RATE);
  const count = Math.round(seconds * RATE);
  const angle = ((pan + 1) * Math.PI) / 4;
  const gl = Math.cos(angle) * gain;
  const gr = Math.sin(angle) * gain;
  for (let i = 0; i < count; i++) {
    const v = fn(i, i / RATE);
    const at = (first + i) % FRAMES;
    left[at] += v * gl;
    right[at] += v * gr;
  }
}

// Attack, hold at sustain after a decay, release at the note's end; seconds.
function envelope(t, length, attack, decay, sustain, release) {
  if (t < attack) return t / attack;
  let level = t < attack + decay ? 1 - ((1 - sustain) * (t - attack)) / decay : sustain;
  if (t > length) level *= Math.max(0, 1 - (t - length) / release);
  return level;
}

// A soft lead: odd harmonics falling fast (a rounded square), vibrato that grows in.
function lead(start, length, note, pan, gain) {
  const f = hz(midi(note));
  let phase = 0;
  add(start, length + 0.12, pan, gain, (i, t) => {
    const vib = 1 + 0.004 * Math.min(1, t / 0.35) * Math.sin(2 * Math.PI * 5.2 * t);
    phase += (2 * Math.PI * f * vib) / RATE;
    const tone = Math.sin(phase) + 0.22 * Math.sin(3 * phase) + 0.07 * Math.sin(5 * phase) + 0.1 * Math.sin(2 * phase);
    return tone * envelope(t, length, 0.012, 0.15, 0.7, 0.12);
  });
}

// A plucked string (Karplus-Strong) that rings for its length.
function pluck(start, length, note, pan, gain, brightness = 0.5) {
  const period = Math.round(RATE / hz(midi(note)));
  const line = new Float32Array(period);
  for (let k = 0; k < period; k++) line[k] = noise();
  let k = 0;
  add(start, length, pan, gain, (i, t) => {
    const out = line[k];
    const next = line[(k + 1) % period];
    // Averaging neighbours damps the string; brightness keeps some of the sample unfiltered.
    line[k] = 0.996 * (brightness * out + (1 - brightness) * 0.5 * (out + next));
    k = (k + 1) % period;
    const fade = t > length - 0.05 ? (length - t) / 0.05 : 1;
    return out * fade;
  });
}

// A warm pad voice: band-limited sawtooth harmonics, two oscillators a few cents apart, one on
// each side, swelling in and out.
function pad(start, length, note, gain) {
  const f = hz(midi(note));
  for (const [detune, pan] of [[-5, -0.7], [5, 0.7]]) {
    const fd = f * 2 ** (detune / 1200);
    add(start, length + 0.5, pan, gain, (i, t) => {
      let s = 0;
      for (let n = 1; n <= 7; n++) s += Math.sin(2 * Math.PI * fd * n * t) / n ** 1.6;
      return s * envelope(t, length, 0.35, 0.4, 0.8, 0.5);
    });
  }
}

// A round bass: a sine with a little second and third harmonic.
function bass(start, length, note, gain) {
  const f = hz(midi(note));
  add(start, length + 0.06, 0, gain, (i, t) => {
    const w = 2 * Math.PI * f * t;
    return (Math.sin(w) + 0.3 * Math.sin(2 * w) + 0.12 * Math.sin(3 * w)) * envelope(t, length, 0.006, 0.2, 0.65, 0.06);
  });
}

// A chime: a fundamental and two inharmonic partials that die sooner.
function bell(start, length, note, pan, gain) {
  const f = hz(midi(note));
  add(start, length, pan, gain, (i, t) => {
    const w = 2 * Math.PI * f * t;
    const a = Math.min(1, t / 0.002);
    return a * (Math.sin(w) * Math.exp(-t * 3) + 0.35 * Math.sin(2.76 * w) * Math.exp(-t * 6) + 0.15 * Math.sin(5.4 * w) * Math.exp(-t * 11));
  });
}

// Two-pole resonant band filter over noise, for the snare and shaker.
function bandNoise(centre, q) {
  const w = (2 * Math.PI * centre) / RATE;
  const alpha = Math.sin(w) / (2 * q);
  const b0 = alpha / (1 + alpha), a1 = (-2 * Math.cos(w)) / (1 + alpha), a2 = (1 - alpha) / (1 + alpha);
  let x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  return () => {
    const x = noise();
    const y = b0 * x - b0 * x2 - a1 * y1 - a2 * y2;
    x2 = x1; x1 = x; y2 = y1; y1 = y;
    return y;
  };
}

function kick(start, gain) {
  let phase = 0;
  add(start, 0.3, 0, gain, (i, t) => {
    phase += (2 * Math.PI * (45 + 110 * Math.exp(-t * 30))) / RATE;
    return Math.sin(phase) * Math.exp(-t * 9) * Math.min(1, t / 0.001);
  });
}
function snare(start, gain) {
  const n = bandNoise(1900, 0.7);
  add(start, 0.2, -0.1, gain, (i, t) =>
    (n() * 1.6 * Math.exp(-t * 22) + 0.4 * Math.sin(2 * Math.PI * 190 * t) * Math.exp(-t * 30)) * Math.min(1, t / 0.001));
}
function hat(start, pan, gain, length = 0.05) {
  const n = bandNoise(8500, 1.2);
  add(start, length, pan, gain, (i, t) => n() * Math.exp(-t * (3 / length)) * Math.min(1, t / 0.0005));
}

// --- the score --------------------------------------------------------------------------------

// Chords by name: root for the bass and three pad notes.
const CHORDS = {
  F: ['F2', 'A3', 'C4', 'F4'], C: ['C2', 'G3', 'C4', 'E4'], CE: ['E2', 'G3', 'C4', 'E4'], Dm: ['D2', 'A3', 'D4', 'F4'],
  Bb: ['Bb1', 'Bb3', 'D4', 'F4'], Gm: ['G1', 'Bb3', 'D4', 'G4'], Am: ['A1', 'A3', 'C4', 'E4'],
};
const ARP = { F: ['F4', 'A4', 'C5'], C: ['C4', 'E4', 'G4'], CE: ['E4', 'G4', 'C5'], Dm: ['D4', 'F4', 'A4'],
  Bb: ['Bb3', 'D4', 'F4'], Gm: ['G4', 'Bb4', 'D5'], Am: ['A4', 'C5', 'E5'] };

// Melodies: [sixteenth within the bar, length in sixteenths, note], one list per bar.
const TUNE_A = [
  [[0, 2, 'C5'], [2, 2, 'A4'], [4, 2, 'C5'], [6, 4, 'F5'], [10, 2, 'E5'], [12, 4, 'F5']],
  [[0, 4, 'G5'], [4, 2, 'E5'], [6, 2, 'C5'], [8, 2, 'D5'], [10, 2, 'E5'], [12, 4, 'C5']],
  [[0, 2, 'D5'], [2, 2, 'F5'], [4, 4, 'A5'], [8, 2, 'G5'], [10, 2, 'F5'], [12, 2, 'E5'], [14, 2, 'D5']],
  [[0, 6, 'D5'], [6, 2, 'C5'], [8, 4, 'Bb4'], [12, 2, 'A4'], [14, 2, 'Bb4']],
  [[0, 2, 'C5'], [2, 2, 'A4'], [4, 2, 'C5'], [6, 4, 'F5'], [10, 2, 'G5'], [12, 4, 'A5']],
  [[0, 4, 'G5'], [4, 2, 'E5'], [6, 2, 'G5'], [8, 4, 'C6'], [12, 2, 'Bb5'], [14, 2, 'A5']],
  [[0, 4, 'G5'], [4, 2, 'F5'], [6, 2, 'D5'], [8, 4, 'F5'], [12, 2, 'E5'], [14, 2, 'D5']],
  [[0, 6, 'E5'], [6, 2, 'G5'], [8, 8, 'C5']],
];
const TUNE_B = [
  [[0, 6, 'A5'], [6, 2, 'G5'], [8, 4, 'F5'], [12, 4, 'E5']],
  [[0, 6, 'D5'], [6, 2, 'F5'], [8, 8, 'Bb5']],
  [[0, 4, 'A5'], [4, 4, 'C6'], [8, 2, 'A5'], [10, 2, 'G5'], [12, 4, 'F5']],
  [[0, 12, 'G5'], [12, 2, 'E5'], [14, 2, 'G5']],
  [[0, 6, 'A5'], [6, 2, 'G5'], [8, 4, 'F5'], [12, 4, 'A5']],
  [[0, 6, 'D6'], [6, 2, 'C6'], [8, 4, 'Bb5'], [12, 2, 'A5'], [14, 2, 'G5']],
  [[0, 4, 'Bb5'], [4, 4, 'A5'], [8, 4, 'G5'], [12, 4, 'F5']],
  [[0, 8, 'E5'], [8, 4, 'G5'], [12, 4, 'C6']],
];
const TUNE_C = [
  [[0, 8, 'F5'], [8, 8, 'D5']], [[0, 8, 'E5'], [8, 8, 'G5']], [[0, 8, 'E5'], [8, 8, 'C5']], [[0, 8, 'F5'], [8, 8, 'A5']],
  [[0, 8, 'Bb5'], [8, 8, 'G5']], [[0, 8, 'F5'], [8, 8, 'D6']], [[0, 8, 'C6'], [8, 8, 'G5']],
  [[0, 4, 'E5'], [4, 4, 'F5'], [8, 8, 'G5']],
];
const PROG_A = ['F', 'CE', 'Dm', 'Bb', 'F', 'C', 'Bb', 'C'];
const PROG_B = ['Dm', 'Bb', 'F', 'C', 'Dm', 'Bb', 'Gm', 'C'];
const PROG_C = ['Bb', 'C', 'Am', 'Dm', 'Gm', 'Bb', 'C', 'C'];

// Sections in order: chords, tune, and which parts play.
const SECTIONS = [
  { prog: PROG_A, tune: TUNE_A, drums: 'light', arp: true, pad: true },
  { prog: PROG_A, tune: TUNE_A, drums: 'full', arp: true, pad: true, double: true },
  { prog: PROG_B, tune: TUNE_B, drums: 'full', arp: true, pad: true, bells: true, shaker: true },
  { prog: PROG_A, tune: TUNE_A, drums: 'full', arp: true, pad: true, harmony: true },
  { prog: PROG_C, tune: TUNE_C, drums: 'half', arp: true, pad: true, chimeTune: true },
  { prog: PROG_A, tune: TUNE_A, drums: 'full', arp: true, pad: true, double: true, harmony: true, fill: true },
];

// A third below in the key of F, for the harmony line.
const SCALE = [0, 2, 4, 5, 7, 9, 10].map((s) => (s + 5) % 12);
function thirdBelow(note) {
  const m = midi(note);
  for (let d = 3; d <= 4; d++) if (SCALE.includes((m - d) % 12)) return m - d;
  return m - 3;
}
const NOTE_NAMES = ['C', 'C#', 'D', 'Eb', 'E', 'F', 'F#', 'G', 'Ab', 'A', 'Bb', 'B'];
const name = (m) => NOTE_NAMES[m % 12] + (Math.floor(m / 12) - 1);

let bar = 0;
for (const s of SECTIONS) {
  for (let b = 0; b < 8; b++, bar++) {
    const t0 = bar * BAR;
    const chord = s.prog[b];
    const [root, ...voicing] = CHORDS[chord];
    // Bass: root, its octave bounce and the fifth.
    const fifth = name(midi(root) + 7), octave = name(midi(root) + 12);
    for (const [at, len, n] of [[0, 5, root], [6, 2, root], [8, 3, fifth], [12, 2, octave], [14, 2, fifth]])
      bass(t0 + at * STEP, len * STEP * 0.9, n, 0.32);
    if (s.pad) for (const n of voicing) pad(t0, BAR - 0.05, n, 0.045);
    if (s.arp) {
      const tones = ARP[chord];
      const order = [0, 1, 2, 1, 0, 1, 2, 1];
      order.forEach((k, i) => pluck(t0 + i * 2 * STEP, 0.45, tones[k], 0.45, 0.16));
    }
    for (const [at, len, n] of s.tune[b]) {
      const start = t0 + at * STEP, length = len * STEP * 0.92;
      if (s.chimeTune) {
        bell(start, 1.6, n, -0.2, 0.16);
        lead(start, length, n, -0.1, 0.05);
        continue;
      }
      lead(start, length, n, -0.1, 0.13);
      if (s.double) pluck(start, Math.min(0.6, length + 0.2), name(midi(n) + 12), -0.35, 0.07, 0.8);
      if (s.harmony) lead(start, length, name(thirdBelow(n)), 0.3, 0.055);
    }
    if (s.bells) bell(t0, 1.8, name(midi(ARP[chord][b % 3]) + 24), b % 2 ? 0.5 : -0.5, 0.06);
    // Drums.
    for (let beat = 0; beat < 4; beat++) {
      const tb = t0 + beat * 4 * STEP;
      if (s.drums === 'light') {
        if (beat === 0) kick(tb, 0.45);
        hat(tb + 2 * STEP, 0.3, 0.05);
      } else if (s.drums === 'half') {
        if (b >= 4 && beat % 2 === 0) kick(tb, 0.45);
        if (b >= 4 && beat === 3) snare(tb, 0.14);
        hat(tb + 2 * STEP, 0.3, 0.04);
      } else {
        if (beat % 2 === 0) kick(tb, 0.55);
        if (beat % 2 === 1) snare(tb, 0.2);
        hat(tb, 0.3, 0.035);
        hat(tb + 2 * STEP, 0.3, 0.06);
      }
      if (s.shaker) for (const k of [1, 3]) hat(tb + k * STEP, -0.4, 0.025, 0.03);
    }
    // The last bar before the loop's start rolls into it.
    if (s.fill && b === 7) for (let k = 12; k < 16; k++) snare(t0 + k * STEP, 0.08 + 0.03 * (k - 12));
  }
}

// --- room ------------------------------------------------------------------------------------

// A small stereo room (Schroeder: four combs into two all-passes per side, different lengths per
// side). It runs round the loop twice, keeping the second pass, so its state at the loop's start
// is its state at the loop's end.
function room(input, lengths, wet) {
  const combs = lengths.map((n) => ({ buf: new Float32Array(n), k: 0, low: 0 }));
  const passes = [556, 441].map((n) => ({ buf: new Float32Array(n), k: 0 }));
  const out = new Float32Array(FRAMES);
  for (let pass = 0; pass < 2; pass++) {
    for (let i = 0; i < FRAMES; i++) {
      const x = input[i] * 0.15;
      let y = 0;
      for (const c of combs) {
        const v = c.buf[c.k];
        c.low = v * 0.6 + c.low * 0.4; // damping
        c.buf[c.k] = x + c.low * 0.78;
        c.k = (c.k + 1) % c.buf.length;
        y += v;
      }
      for (const p of passes) {
        const v = p.buf[p.k];
        p.buf[p.k] = y + v * 0.5;
        y = v - y * 0.5;
        p.k = (p.k + 1) % p.buf.length;
      }
      if (pass === 1) out[i] = input[i] + y * wet;
    }
  }
  return out;
}
const outLeft = room(left, [1116, 1188, 1277, 1356], 0.9);
const outRight = room(right, [1139, 1211, 1300, 1379], 0.9);

// --- output ----------------------------------------------------------------------------------

// Sets the loudest sample to -3 dBFS; the encoder and the game's mixing get their headroom.
let peak = 0;
for (let i = 0; i < FRAMES; i++) peak = Math.max(peak, Math.abs(outLeft[i]), Math.abs(outRight[i]));
const scale = 10 ** (-3 / 20) / peak;
const data = Buffer.alloc(FRAMES * 8);
for (let i = 0; i < FRAMES; i++) {
  data.writeFloatLE(outLeft[i] * scale, i * 8);
  data.writeFloatLE(outRight[i] * scale, i * 8 + 4);
}
const header = Buffer.alloc(46);
header.write('RIFF', 0);
header.writeUInt32LE(38 + data.length, 4);
header.write('WAVEfmt ', 8);
header.writeUInt32LE(18, 16);
header.writeUInt16LE(3, 20); // IEEE float
header.writeUInt16LE(2, 22);
header.writeUInt32LE(RATE, 24);
header.writeUInt32LE(RATE * 8, 28);
header.writeUInt16LE(8, 32);
header.writeUInt16LE(32, 34);
header.writeUInt16LE(0, 36); // no extension
header.write('data', 38);
header.writeUInt32LE(data.length, 42);
const out = process.argv[2];
if (!out) {
  console.error('usage: node make-music.js OUT.wav');
  process.exit(2);
}
fs.writeFileSync(out, Buffer.concat([header, data]));
