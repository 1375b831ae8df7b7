// Effect pictures (Effects/): hit, death smoke, new-kind sparkle, shadow, explosion and the flying arrow.
'use strict';

const L = require('./make-art-lib');

// A jagged star: alternating long and short points with a little irregularity, the same on every run.
function jaggedStar(cx, cy, outer, inner, points) {
  const pts = [];
  for (let i = 0; i < points * 2; i++) {
    const wobble = 1 + 0.12 * Math.sin(i * 2.3);
    const r = (i % 2 === 0 ? outer : inner) * wobble;
    const a = -Math.PI / 2 + (i * Math.PI) / points;
    pts.push(`${(cx + r * Math.cos(a)).toFixed(1)},${(cy + r * Math.sin(a)).toFixed(1)}`);
  }
  return `M${pts.join(' L')}Z`;
}

function hit() {
  const s = 128;
  const c = s / 2;
  L.render(
    'Effects/Hit',
    L.svgDoc(s, s, [], [
      `<path d="${jaggedStar(c, c, 62, 30, 9)}" fill="#FF7A1A" stroke="#D94A0A" stroke-width="3" stroke-linejoin="round"/>`,
      `<path d="${jaggedStar(c, c, 46, 22, 9)}" fill="#FFD23A"/>`,
      `<path d="${jaggedStar(c, c, 26, 13, 7)}" fill="#FFFBE0"/>`,
    ])
  );
}

function puff(defs, circles, light, dark) {
  const g = L.uid('puff');
  defs.push(L.radial(g, [[0, light], [1, dark]], 0.4, 0.35, 0.7));
  return circles.map(([x, y, r]) => `<circle cx="${x}" cy="${y}" r="${r}" fill="url(#${g})"/>`).join('\n');
}

function death() {
  const s = 128;
  const defs = [];
  const circles = [[40, 74, 28], [66, 56, 34], [92, 74, 26], [64, 86, 30], [30, 92, 16], [100, 94, 16]];
  L.render(
    'Effects/Death',
    L.svgDoc(s, s, defs, [
      '<g opacity="0.92">',
      circles.map(([x, y, r]) => `<circle cx="${x}" cy="${y + 3}" r="${r + 3}" fill="#8C93A0"/>`).join('\n'),
      puff(defs, circles, '#FFFFFF', '#C9CED8'),
      '</g>',
      L.sparkle(100, 30, 10, '#FFFFFF', 0.9),
      L.sparkle(24, 44, 7, '#FFFFFF', 0.8),
    ])
  );
}

function newKind() {
  const s = 256;
  const c = s / 2;
  const defs = [];
  const glow = L.uid('glow');
  defs.push(L.radial(glow, [[0, '#FFFFFF', 1], [0.25, '#FFF3A0', 0.9], [0.6, '#FFC526', 0.35], [1, '#FFC526', 0]]));
  const body = [
    `<circle cx="${c}" cy="${c}" r="${c}" fill="url(#${glow})"/>`,
    `<path d="${L.raysPath(c, c, 28, 124, 12, 6, 0)}" fill="#FFE36B" opacity="0.8"/>`,
    `<path d="${L.raysPath(c, c, 24, 92, 12, 4, 15)}" fill="#FFFFFF" opacity="0.85"/>`,
    L.sparkle(c, c, 46, '#FFFFFF'),
  ];
  for (const [x, y, r] of [[50, 56, 20], [206, 48, 16], [214, 196, 22], [44, 204, 14], [128, 22, 12], [236, 124, 10], [20, 128, 11]]) {
    body.push(L.sparkle(x, y, r, '#FFF7C2'));
  }
  L.render('Effects/NewKind', L.svgDoc(s, s, defs, body));
}

function shadow() {
  const w = 128;
  const h = 64;
  const g = L.uid('shadow');
  L.render(
    'Effects/Shadow',
    L.svgDoc(w, h, [L.radial(g, [[0, '#000000', 0.5], [0.6, '#000000', 0.3], [1, '#000000', 0]])], [
      `<ellipse cx="${w / 2}" cy="${h / 2}" rx="${w / 2}" ry="${h / 2}" fill="url(#${g})"/>`,
    ])
  );
}

// The team ring under a unit, drawn white so the game colours it by side: a bright rim around a
// faint disc, lying on the ground.
function ring() {
  const s = 128;
  const g = L.uid('ring');
  L.render(
    'Effects/Ring',
    L.svgDoc(s, s, [L.radial(g, [[0, '#FFFFFF', 0.1], [0.75, '#FFFFFF', 0.35], [1, '#FFFFFF', 0.5]])], [
      `<circle cx="64" cy="64" r="56" fill="url(#${g})"/>`,
      `<circle cx="64" cy="64" r="54" fill="none" stroke="#FFFFFF" stroke-width="10"/>`,
    ])
  );
}

function explosion() {
  const s = 256;
  const c = s / 2;
  const defs = [];
  const smoke = [[52, 70, 30], [200, 64, 26], [214, 186, 30], [46, 190, 24], [128, 30, 22], [128, 230, 22]];
  const body = [
    '<g opacity="0.8">',
    smoke.map(([x, y, r]) => `<circle cx="${x}" cy="${y}" r="${r}" fill="#7A6A66"/>`).join('\n'),
    '</g>',
    `<path d="${jaggedStar(c, c, 122, 66, 12)}" fill="#E8321E" stroke="#9E1A0C" stroke-width="4" stroke-linejoin="round"/>`,
    `<path d="${jaggedStar(c, c, 96, 54, 12)}" fill="#FF8A1A"/>`,
    `<path d="${jaggedStar(c, c, 66, 38, 10)}" fill="#FFD23A"/>`,
    `<circle cx="${c}" cy="${c}" r="30" fill="#FFFBE0"/>`,
  ];
  for (const [x, y, r] of [[70, 120, 8], [186, 100, 7], [150, 188, 9]]) {
    body.push(`<circle cx="${x}" cy="${y}" r="${r}" fill="#FFF6B0"/>`);
  }
  L.render('Effects/Explosion', L.svgDoc(s, s, defs, body));
}

// A glowing arrow pointing right, with a fading trail behind it.
function arrow() {
  const s = 128;
  const defs = [];
  const trail = L.uid('trail');
  defs.push(L.linear(trail, [[0, '#FFE14D', 0], [1, '#FFE14D', 0.9]], 0, 0, 1, 0));
  const body = L.uid('body');
  defs.push(L.linear(body, [[0, '#FFF4A0'], [1, '#FF8A1A']]));
  const glow = L.uid('glow');
  defs.push(L.blurFilter(glow, 5));
  const head = 'M70 24 L122 64 L70 104 L70 80 L40 80 L40 48 L70 48Z';
  L.render(
    'Effects/Arrow',
    L.svgDoc(s, s, defs, [
      `<rect x="4" y="52" width="52" height="24" rx="12" fill="url(#${trail})"/>`,
      `<path d="${head}" fill="#FFC526" filter="url(#${glow})" opacity="0.9"/>`,
      `<path d="${head}" fill="url(#${body})" stroke="#FFFFFF" stroke-width="5" stroke-linejoin="round"/>`,
    ])
  );
}

function makeEffects() {
  hit();
  death();
  newKind();
  shadow();
  ring();
  explosion();
  arrow();
}

module.exports = { makeEffects };
