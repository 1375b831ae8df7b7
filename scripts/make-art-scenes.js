// Screen pictures: the two backgrounds (Backgrounds/), the title logo and the win and lose banners (Ui/).
'use strict';

const L = require('./make-art-lib');

const W = 624;
const H = 1344;

// A silhouette of an icon: one flat colour, no outline.
function silhouette(name, rel, x, y, size, color, opacity = 1, flip = false, rotate = 0) {
  return `<path transform="${L.iconTransform(x, y, size, rotate, flip)}" d="${L.iconPath(name, rel)}" fill="${color}" opacity="${opacity}"/>`;
}

function cloud(x, y, s, opacity = 0.85) {
  return (
    `<g opacity="${opacity}" fill="#FFFFFF">` +
    `<ellipse cx="${x}" cy="${y}" rx="${70 * s}" ry="${26 * s}"/>` +
    `<circle cx="${x - 28 * s}" cy="${y - 14 * s}" r="${28 * s}"/>` +
    `<circle cx="${x + 14 * s}" cy="${y - 24 * s}" r="${36 * s}"/>` +
    `<circle cx="${x + 48 * s}" cy="${y - 6 * s}" r="${22 * s}"/></g>`
  );
}

// A wavy band of hills from y (at its lowest crest) down to the bottom of the picture.
function hills(y, amplitude, waves, phase, color, opacity = 1) {
  let d = `M0 ${H} L0 ${y}`;
  const steps = 48;
  for (let i = 0; i <= steps; i++) {
    const x = (W * i) / steps;
    const yy = y - amplitude * (0.5 + 0.5 * Math.sin(phase + (i / steps) * waves * Math.PI * 2));
    d += ` L${x.toFixed(1)} ${yy.toFixed(1)}`;
  }
  d += ` L${W} ${H}Z`;
  return `<path d="${d}" fill="${color}" opacity="${opacity}"/>`;
}

function mountains(color) {
  return (
    `<path d="M0 760 L70 650 L130 700 L210 560 L262 610 L300 590 L360 470 L400 470 L460 590 L520 540 L624 680 L624 900 L0 900Z" fill="${color}"/>` +
    // The volcano's crater glows and smokes.
    `<path d="M360 470 L372 484 L388 476 L400 470Z" fill="#FF9A5A"/>`
  );
}

function smoke(x, y) {
  return (
    '<g fill="#FFFFFF" opacity="0.6">' +
    `<circle cx="${x}" cy="${y}" r="20"/><circle cx="${x + 18}" cy="${y - 34}" r="26"/><circle cx="${x + 2}" cy="${y - 74}" r="32"/>` +
    `<circle cx="${x + 30}" cy="${y - 116}" r="36"/></g>`
  );
}

function home() {
  const rel = 'Backgrounds/Home';
  const defs = [];
  const sky = L.uid('sky');
  defs.push(L.linear(sky, [[0, '#6FD3F2'], [0.42, '#C8F0E8'], [0.6, '#FFF2C4'], [1, '#FFE39A']]));
  const sun = L.uid('sun');
  defs.push(L.radial(sun, [[0, '#FFFBE0', 1], [0.35, '#FFF1A0', 0.95], [0.5, '#FFE27A', 0.5], [1, '#FFE27A', 0]]));
  const body = [
    `<rect width="${W}" height="${H}" fill="url(#${sky})"/>`,
    `<circle cx="470" cy="300" r="200" fill="url(#${sun})"/>`,
    cloud(130, 200, 1.2),
    cloud(500, 120, 0.8, 0.75),
    cloud(330, 400, 0.9, 0.7),
    silhouette('pterodactylus', rel, 90, 300, 90, '#4E8FA0', 0.45),
    silhouette('pterodactylus', rel, 210, 250, 54, '#4E8FA0', 0.35, true),
    smoke(378, 460),
    mountains('#9CCFB8'),
    hills(840, 70, 1.3, 0.6, '#8ACB74'),
    silhouette('diplodocus', rel, 330, 700, 220, '#5E9E55', 0.85),
    silhouette('parasaurolophus', rel, 60, 742, 120, '#5E9E55', 0.85),
    hills(980, 60, 1.7, 2.2, '#5FB24F'),
    silhouette('palm-tree', rel, -40, 640, 360, '#3E8A3A'),
    silhouette('palm-tree', rel, 400, 700, 300, '#3E8A3A', 1, true),
    hills(1130, 50, 2.1, 1.0, '#3F9A40'),
    silhouette('fern', rel, -60, 1020, 300, '#2C7A33', 1, false, -20),
    silhouette('monstera-leaf', rel, 420, 1030, 260, '#2C7A33', 1, true),
    silhouette('fern', rel, 200, 1150, 240, '#2F8537', 0.9, true, 10),
    hills(1290, 30, 2.5, 0.3, '#2A7030'),
  ];
  L.render(rel, L.svgDoc(W, H, defs, body));
}

function game() {
  const rel = 'Backgrounds/Game';
  const defs = [];
  const sky = L.uid('sky');
  defs.push(L.linear(sky, [[0, '#8ED8C8'], [0.35, '#D6F2D0'], [0.75, '#F3EBC4'], [1, '#E6D49A']]));
  const body = [
    `<rect width="${W}" height="${H}" fill="url(#${sky})"/>`,
    cloud(110, 120, 0.9, 0.6),
    cloud(520, 200, 0.7, 0.5),
    silhouette('monstera-leaf', rel, -90, -60, 300, '#5FAF62', 0.55, false, 150),
    silhouette('fern', rel, 410, -80, 300, '#5FAF62', 0.55, true, 200),
    silhouette('pterodactylus', rel, 420, 300, 70, '#6A9E96', 0.3, true),
    silhouette('diplodocus', rel, 40, 560, 170, '#8CB98A', 0.35),
    silhouette('velociraptor', rel, 430, 640, 110, '#8CB98A', 0.35, true),
    hills(1080, 40, 1.2, 1.8, '#B9D98E', 0.8),
    hills(1190, 36, 1.8, 0.4, '#8CC26E'),
    silhouette('fern', rel, -80, 1080, 280, '#4E9E4A', 0.9, false, -15),
    silhouette('monstera-leaf', rel, 430, 1090, 240, '#4E9E4A', 0.9, true),
    hills(1300, 24, 2.4, 2.0, '#4A9444'),
  ];
  L.render(rel, L.svgDoc(W, H, defs, body));
}

function logo() {
  const rel = 'Ui/Logo';
  const w = 880;
  const h = 340;
  const defs = [];
  const fill = L.uid('fill');
  defs.push(L.linear(fill, [[0, '#FFF6A0'], [0.45, '#FFC52A'], [1, '#FF7A1A']]));
  const blur = L.uid('blur');
  defs.push(L.blurFilter(blur, 5));
  const text = (attrs) =>
    `<text x="${w / 2}" y="236" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" font-size="168" letter-spacing="2" ${attrs}>Velmora</text>`;
  const body = [
    silhouette('monstera-leaf', rel, 0, 30, 240, '#3E9E3A', 1, false, -30),
    silhouette('monstera-leaf', rel, 640, 30, 240, '#3E9E3A', 1, true, 30),
    silhouette('fern', rel, 110, -10, 200, '#2F8537', 1, false, -60),
    silhouette('fern', rel, 570, -10, 200, '#2F8537', 1, true, 60),
    `<g transform="translate(0 10)" filter="url(#${blur})" opacity="0.45">${text('fill="#000" stroke="#000" stroke-width="36" stroke-linejoin="round"')}</g>`,
    text('fill="#5A2A0A" stroke="#5A2A0A" stroke-width="36" stroke-linejoin="round"'),
    text('fill="#FFFFFF" stroke="#FFFFFF" stroke-width="14" stroke-linejoin="round"'),
    text(`fill="url(#${fill})" stroke="#E8651A" stroke-width="3"`),
    L.outlinedIcon(L.iconPath('pterodactylus', rel), { x: 700, y: 10, size: 130, fill: '#48C23C', outline: '#1E5A1A', outlineWidth: 30, shadow: 0.3, defs, flip: true }),
    L.sparkle(120, 236, 20, '#FFFFFF'),
    L.sparkle(776, 290, 16, '#FFFFFF'),
  ];
  L.render(rel, L.svgDoc(w, h, defs, body));
}

// A ribbon banner; the ribbon's middle is left free for the screen's text. The win screen lays
// its earned stars (Ui/Star) over the rays, so the banner itself carries none.
function banner(rel, ribbon, withRays) {
  const w = 640;
  const h = 360;
  const defs = [];
  const face = L.uid('face');
  defs.push(L.linear(face, [[0, L.lighten(ribbon, 0.3)], [0.5, ribbon], [1, L.darken(ribbon, 0.15)]]));
  const blur = L.uid('blur');
  defs.push(L.blurFilter(blur, 5));
  const dark = L.darken(ribbon, 0.35);
  const darker = L.darken(ribbon, 0.55);
  const body = [];
  if (withRays) {
    const rays = L.uid('rays');
    defs.push(L.radial(rays, [[0, '#FFF3A0', 0.9], [1, '#FFF3A0', 0]]));
    const clip = L.uid('clip');
    defs.push(`<clipPath id="${clip}"><rect width="${w}" height="200"/></clipPath>`);
    body.push(`<path d="${L.raysPath(320, 120, 20, 200, 14, 6, 0)}" fill="url(#${rays})" clip-path="url(#${clip})"/>`);
  }
  body.push(
    // Folded ends behind the band.
    `<path d="M20 200 L120 200 L120 300 L20 300 L60 250Z" fill="${dark}"/>`,
    `<path d="M620 200 L520 200 L520 300 L620 300 L580 250Z" fill="${dark}"/>`,
    `<path d="M90 286 L120 300 L120 270Z" fill="${darker}"/>`,
    `<path d="M550 286 L520 300 L520 270Z" fill="${darker}"/>`,
    `<rect x="90" y="182" width="460" height="104" rx="14" fill="#000" opacity="0.3" filter="url(#${blur})"/>`,
    `<rect x="90" y="172" width="460" height="104" rx="14" fill="url(#${face})" stroke="#FFFFFF" stroke-width="6"/>`,
    `<rect x="110" y="182" width="420" height="22" rx="11" fill="#FFFFFF" opacity="0.25"/>`
  );
  if (withRays) {
    body.push(L.sparkle(90, 80, 20, '#FFFFFF'), L.sparkle(560, 60, 16, '#FFFFFF'), L.sparkle(600, 150, 10, '#FFFFFF'));
  }
  L.render(rel, L.svgDoc(w, h, defs, body));
}

// One star of the win screen, lit; the screen tints the ones not earned.
function star() {
  const s = 128;
  const c = '#FFC526';
  const g = L.uid('star');
  const defs = [L.linear(g, [[0, L.lighten(c, 0.5)], [0.6, c], [1, L.darken(c, 0.15)]])];
  const d = L.starPath(64, 66, 54);
  L.render('Ui/Star', L.svgDoc(s, s, defs, [
    `<path d="${L.starPath(64, 71, 54)}" fill="#000" opacity="0.25"/>`,
    `<path d="${d}" fill="${L.darken(c, 0.45)}" stroke="${L.darken(c, 0.45)}" stroke-width="10" stroke-linejoin="round"/>`,
    `<path d="${d}" fill="url(#${g})" stroke="#FFFFFF" stroke-width="4" stroke-linejoin="round"/>`,
  ]));
}

function makeScenes() {
  home();
  game();
  logo();
  banner('Ui/Win', '#EE4035', true);
  banner('Ui/Lose', '#5C7FA8', false);
  star();
}

module.exports = { makeScenes };
