// Flags of the languages the game is translated into (I18n/): one 3:2 picture per language
// code, drawn flat with rounded corners and a thin dark rim, so they read at small sizes.
'use strict';

const L = require('./make-art-lib');

const W = 240;
const H = 160;

// A five-pointed star centred at (cx, cy), outer radius r, first point at angle a (degrees, 0 = up).
function star(cx, cy, r, a = 0, fill = '#FFDE00') {
  const pts = [];
  for (let i = 0; i < 10; i++) {
    const rr = i % 2 === 0 ? r : r * 0.382;
    const t = ((a + i * 36) * Math.PI) / 180;
    pts.push(`${(cx + rr * Math.sin(t)).toFixed(2)},${(cy - rr * Math.cos(t)).toFixed(2)}`);
  }
  return `<polygon points="${pts.join(' ')}" fill="${fill}"/>`;
}
const bands = (colors, vertical = false, weights = null) => {
  const w = weights || colors.map(() => 1);
  const total = w.reduce((a, b) => a + b, 0);
  let at = 0;
  return colors.map((c, i) => {
    const size = ((vertical ? W : H) * w[i]) / total;
    const r = vertical
      ? `<rect x="${at.toFixed(2)}" y="0" width="${(size + 0.5).toFixed(2)}" height="${H}" fill="${c}"/>`
      : `<rect x="0" y="${at.toFixed(2)}" width="${W}" height="${(size + 0.5).toFixed(2)}" fill="${c}"/>`;
    at += size;
    return r;
  });
};

const FLAGS = {
  DE: () => bands(['#000000', '#DD0000', '#FFCE00']),
  FR: () => bands(['#0055A4', '#FFFFFF', '#EF4135'], true),
  IT: () => bands(['#009246', '#FFFFFF', '#CE2B37'], true),
  NL: () => bands(['#AE1C28', '#FFFFFF', '#21468B']),
  PL: () => bands(['#FFFFFF', '#DC143C']),
  RU: () => bands(['#FFFFFF', '#0039A6', '#D52B1E']),
  ES: () => [
    ...bands(['#AA151B', '#F1BF00', '#AA151B'], false, [1, 2, 1]),
    // The arms, reduced to a crowned shield.
    `<rect x="52" y="58" width="34" height="42" rx="6" fill="#AA151B" stroke="#8C6A00" stroke-width="3"/>`,
    `<rect x="60" y="48" width="18" height="9" rx="2" fill="#C8A400"/>`,
  ],
  PT: () => [
    ...bands(['#006600', '#FF0000'], true, [2, 3]),
    `<circle cx="96" cy="80" r="30" fill="none" stroke="#FFE800" stroke-width="7"/>`,
    `<path d="M82 62 H110 V86 Q110 102 96 106 Q82 102 82 86Z" fill="#FFFFFF" stroke="#FF0000" stroke-width="3"/>`,
    `<rect x="91" y="74" width="10" height="14" rx="2" fill="#003399"/>`,
  ],
  EN: () => {
    // The Union Flag, drawn on a 60 x 40 grid.
    const s = W / 60;
    return [
      `<g transform="scale(${s})">`,
      `<rect width="60" height="40" fill="#012169"/>`,
      `<path d="M0 0 L60 40 M60 0 L0 40" stroke="#FFFFFF" stroke-width="8"/>`,
      `<path d="M0 0 L60 40 M60 0 L0 40" stroke="#C8102E" stroke-width="2.6"/>`,
      `<path d="M30 0 V40 M0 20 H60" stroke="#FFFFFF" stroke-width="12"/>`,
      `<path d="M30 0 V40 M0 20 H60" stroke="#C8102E" stroke-width="7"/>`,
      `</g>`,
    ];
  },
  JA: () => [`<rect width="${W}" height="${H}" fill="#FFFFFF"/>`, `<circle cx="120" cy="80" r="48" fill="#BC002D"/>`],
  KO: () => {
    // Taegeuk in the middle, four trigrams at the corners.
    const cx = 120;
    const cy = 80;
    const r = 40;
    const bar = (x, y, angle, pattern) =>
      `<g transform="translate(${x} ${y}) rotate(${angle})">` +
      pattern
        .map((broken, i) => {
          const y0 = -16 + i * 12;
          return broken
            ? `<rect x="-16" y="${y0}" width="14" height="8" fill="#000"/><rect x="2" y="${y0}" width="14" height="8" fill="#000"/>`
            : `<rect x="-16" y="${y0}" width="32" height="8" fill="#000"/>`;
        })
        .join('') +
      `</g>`;
    return [
      `<rect width="${W}" height="${H}" fill="#FFFFFF"/>`,
      `<g transform="rotate(33.7 ${cx} ${cy})">`,
      `<path d="M${cx - r} ${cy} A${r} ${r} 0 0 1 ${cx + r} ${cy} Z" fill="#CD2E3A"/>`,
      `<path d="M${cx - r} ${cy} A${r} ${r} 0 0 0 ${cx + r} ${cy} Z" fill="#0047A0"/>`,
      `<circle cx="${cx - r / 2}" cy="${cy}" r="${r / 2}" fill="#CD2E3A"/>`,
      `<circle cx="${cx + r / 2}" cy="${cy}" r="${r / 2}" fill="#0047A0"/>`,
      `</g>`,
      bar(44, 34, -56.3, [false, false, false]),
      bar(196, 126, -56.3, [true, true, true]),
      bar(196, 34, 56.3, [false, true, false]),
      bar(44, 126, 56.3, [true, false, true]),
    ];
  },
  TR: () => [
    `<rect width="${W}" height="${H}" fill="#E30A17"/>`,
    `<circle cx="92" cy="80" r="40" fill="#FFFFFF"/>`,
    `<circle cx="102" cy="80" r="32" fill="#E30A17"/>`,
    star(146, 80, 20, -90, '#FFFFFF'),
  ],
  ZH: () => [
    `<rect width="${W}" height="${H}" fill="#EE1C25"/>`,
    star(40, 40, 24),
    star(80, 16, 8, 23),
    star(96, 32, 8, 45),
    star(96, 56, 8, 0),
    star(80, 72, 8, 23),
  ],
};

function flag(code) {
  const defs = [];
  const clip = L.uid('clip');
  defs.push(`<clipPath id="${clip}"><rect x="0" y="0" width="${W}" height="${H}" rx="14"/></clipPath>`);
  const body = [
    `<g clip-path="url(#${clip})">`,
    ...FLAGS[code](),
    `</g>`,
    `<rect x="2" y="2" width="${W - 4}" height="${H - 4}" rx="13" fill="none" stroke="#3E2A17" stroke-opacity="0.55" stroke-width="4"/>`,
  ];
  L.render(`I18n/${code}`, L.svgDoc(W, H, defs, body));
}

function makeFlags() {
  for (const code of Object.keys(FLAGS).sort()) flag(code);
}

module.exports = { makeFlags, FLAG_CODES: Object.keys(FLAGS).sort() };
