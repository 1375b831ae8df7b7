// Shared drawing helpers for the art generator: colours, icon paths, common shapes and rasterising.
'use strict';

const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');

let iconSet = null;
const usedIcons = new Map(); // icon name -> set of output files that use it

function loadIcons(iconsJsonPath) {
  iconSet = JSON.parse(fs.readFileSync(iconsJsonPath, 'utf8'));
}

// Path data of a 512x512 icon; remembers which picture used it for the credits.
function iconPath(name, usedBy) {
  const icon = iconSet.icons[name];
  if (!icon) throw new Error(`icon "${name}" is not in the icon set`);
  const match = icon.body.match(/\sd="([^"]+)"/);
  if (!match) throw new Error(`icon "${name}" has no path data`);
  if (!usedIcons.has(name)) usedIcons.set(name, new Set());
  usedIcons.get(name).add(usedBy);
  return match[1];
}

// ---- colours ----
function hexToRgb(hex) {
  const v = parseInt(hex.slice(1), 16);
  return [(v >> 16) & 255, (v >> 8) & 255, v & 255];
}
function rgbToHex(rgb) {
  return '#' + rgb.map((c) => Math.max(0, Math.min(255, Math.round(c))).toString(16).padStart(2, '0')).join('').toUpperCase();
}
function mix(a, b, t) {
  const ca = hexToRgb(a);
  const cb = hexToRgb(b);
  return rgbToHex(ca.map((c, i) => c + (cb[i] - c) * t));
}
const lighten = (c, t) => mix(c, '#FFFFFF', t);
const darken = (c, t) => mix(c, '#000000', t);

// ---- svg building ----
let idCounter = 0;
const uid = (prefix) => `${prefix}${++idCounter}`;

function svgDoc(width, height, defs, body) {
  return `<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}">\n<defs>${defs.join('\n')}</defs>\n${body.join('\n')}\n</svg>\n`;
}

function linear(id, stops, x1 = 0, y1 = 0, x2 = 0, y2 = 1, units = '') {
  const u = units ? ` gradientUnits="${units}"` : '';
  return `<linearGradient id="${id}" x1="${x1}" y1="${y1}" x2="${x2}" y2="${y2}"${u}>${stopList(stops)}</linearGradient>`;
}
function radial(id, stops, cx = 0.5, cy = 0.5, r = 0.5, fx = cx, fy = cy, units = '') {
  const u = units ? ` gradientUnits="${units}"` : '';
  return `<radialGradient id="${id}" cx="${cx}" cy="${cy}" r="${r}" fx="${fx}" fy="${fy}"${u}>${stopList(stops)}</radialGradient>`;
}
function stopList(stops) {
  return stops
    .map(([offset, color, opacity = 1]) => `<stop offset="${offset}" stop-color="${color}" stop-opacity="${opacity}"/>`)
    .join('');
}
function blurFilter(id, deviation) {
  return `<filter id="${id}" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="${deviation}"/></filter>`;
}

// An icon scaled into the square (x, y, size), optionally rotated about its centre.
function iconTransform(x, y, size, rotate = 0, flip = false) {
  const s = size / 512;
  const r = rotate ? ` rotate(${rotate} 256 256)` : '';
  const f = flip ? ' translate(512 0) scale(-1 1)' : '';
  return `translate(${x} ${y}) scale(${s})${r}${f}`;
}

// A filled icon with a dark outline and a soft drop shadow: the look every glyph and creature shares.
function outlinedIcon(d, opts) {
  const { x, y, size, fill, outline, outlineWidth = 26, shadow = 0.3, shadowOffset = 6, rotate = 0, flip = false, defs } = opts;
  const t = iconTransform(x, y, size, rotate, flip);
  const parts = [];
  if (shadow > 0) {
    const blur = uid('blur');
    defs.push(blurFilter(blur, size / 80));
    parts.push(
      `<g transform="translate(0 ${shadowOffset})" filter="url(#${blur})" opacity="${shadow}"><path transform="${t}" d="${d}" fill="#000" stroke="#000" stroke-width="${outlineWidth}" stroke-linejoin="round"/></g>`
    );
  }
  if (outline) {
    parts.push(`<path transform="${t}" d="${d}" fill="${outline}" stroke="${outline}" stroke-width="${outlineWidth}" stroke-linejoin="round"/>`);
  }
  parts.push(`<path transform="${t}" d="${d}" fill="${fill}"/>`);
  return parts.join('\n');
}

// A four-pointed sparkle centred at (cx, cy).
function sparkle(cx, cy, r, fill, opacity = 1) {
  const w = r * 0.28;
  return `<path d="M${cx} ${cy - r} Q${cx + w} ${cy - w} ${cx + r} ${cy} Q${cx + w} ${cy + w} ${cx} ${cy + r} Q${cx - w} ${cy + w} ${cx - r} ${cy} Q${cx - w} ${cy - w} ${cx} ${cy - r}Z" fill="${fill}" opacity="${opacity}"/>`;
}

// A five-pointed star centred at (cx, cy).
function starPath(cx, cy, outer, inner = outer * 0.48, points = 5, rotation = -90) {
  const pts = [];
  for (let i = 0; i < points * 2; i++) {
    const r = i % 2 === 0 ? outer : inner;
    const a = ((rotation + (i * 180) / points) * Math.PI) / 180;
    pts.push(`${(cx + r * Math.cos(a)).toFixed(2)},${(cy + r * Math.sin(a)).toFixed(2)}`);
  }
  return `M${pts.join(' L')}Z`;
}

// Rays of a burst, as one path of thin triangles around (cx, cy).
function raysPath(cx, cy, inner, outer, count, halfAngle, phase = 0) {
  let d = '';
  for (let i = 0; i < count; i++) {
    const a = ((phase + (i * 360) / count) * Math.PI) / 180;
    const h = (halfAngle * Math.PI) / 180;
    const p = (ang, r) => `${(cx + r * Math.cos(ang)).toFixed(2)},${(cy + r * Math.sin(ang)).toFixed(2)}`;
    d += `M${p(a - h / 3, inner)} L${p(a - h, outer)} L${p(a + h, outer)} L${p(a + h / 3, inner)}Z `;
  }
  return d;
}

// A double-headed arrow pointing left and right, centred at (cx, cy).
function doubleArrowPath(cx, cy, length, thickness, head) {
  const hl = length / 2;
  const ht = thickness / 2;
  const hw = head / 2;
  const hd = head * 0.8;
  return (
    `M${cx - hl},${cy} L${cx - hl + hd},${cy - hw} L${cx - hl + hd},${cy - ht} L${cx + hl - hd},${cy - ht} ` +
    `L${cx + hl - hd},${cy - hw} L${cx + hl},${cy} L${cx + hl - hd},${cy + hw} L${cx + hl - hd},${cy + ht} ` +
    `L${cx - hl + hd},${cy + ht} L${cx - hl + hd},${cy + hw}Z`
  );
}

// ---- output ----
let outRoot = null;
let svgDir = null;
const written = [];

function setOutput(root, tempDir) {
  outRoot = root;
  svgDir = tempDir;
}

// Rasterises an svg document to resources/Sprites/<rel>.png at the document's own size.
function render(rel, svg) {
  const out = path.join(outRoot, rel + '.png');
  fs.mkdirSync(path.dirname(out), { recursive: true });
  const svgFile = path.join(svgDir, rel.replace(/\//g, '_') + '.svg');
  fs.writeFileSync(svgFile, svg);
  execFileSync('rsvg-convert', ['-f', 'png', '-o', out, svgFile]);
  written.push(rel + '.png');
}

module.exports = {
  loadIcons,
  iconPath,
  usedIcons,
  lighten,
  darken,
  uid,
  svgDoc,
  linear,
  radial,
  blurFilter,
  iconTransform,
  outlinedIcon,
  sparkle,
  starPath,
  raysPath,
  doubleArrowPath,
  setOutput,
  render,
  written,
};
