// Dinosaur pictures (Monsters/Monster<id>.png) and the roster that describes them.
'use strict';

const fs = require('fs');
const path = require('path');
const L = require('./make-art-lib');

// Icons marked `cropped` are cut off at the icon's edge; framed stages enlarge them so the frame cuts them instead.
const CHAINS = [
  {
    name: 'Raptors',
    color: '#3DBE4B',
    kinds: [
      { name: 'Zippet', icon: 'gecko' },
      { name: 'Raptorix', icon: 'velociraptor' },
      { name: 'Slashfang', icon: 'ninja-velociraptor', cropped: true },
    ],
  },
  {
    name: 'Crests',
    color: '#FF8A1F',
    kinds: [
      { name: 'Sailtot', icon: 'dimetrodon' },
      { name: 'Honkasaur', icon: 'parasaurolophus' },
      { name: 'Trihornix', icon: 'triceratops-head', cropped: true },
    ],
  },
  {
    name: 'Longnecks',
    color: '#2E9BF0',
    kinds: [
      { name: 'Shellbo', icon: 'turtle' },
      { name: 'Nibblenek', icon: 'sauropod-head', cropped: true },
      { name: 'Diplodozer', icon: 'diplodocus' },
    ],
  },
  {
    name: 'Flyers',
    color: '#A25BE6',
    kinds: [
      { name: 'Flapling', icon: 'pterodactylus' },
      { name: 'Gryphor', icon: 'griffin-symbol' },
      { name: 'Duskwing', icon: 'evil-bat' },
    ],
  },
  {
    name: 'Tyrants',
    color: '#EE4035',
    kinds: [
      { name: 'Curlytail', icon: 'chameleon-glyph' },
      { name: 'Rexxy', icon: 'dinosaur-rex', cropped: true },
      { name: 'Tyrantor', icon: 'spiked-dragon-head', cropped: true },
    ],
  },
  {
    name: 'Deeps',
    color: '#14C2B0',
    kinds: [
      { name: 'Wiggleby', icon: 'axolotl' },
      { name: 'Serpentide', icon: 'sea-serpent', cropped: true },
      { name: 'Plesiodon', icon: 'plesiosaurus' },
    ],
  },
];

const METALS = {
  gold: { light: '#FFF6B8', main: '#FFC526', dark: '#C27A00', deep: '#7A4500' },
  silver: { light: '#FFFFFF', main: '#D5DEE8', dark: '#8696A8', deep: '#3E4A5A' },
};

const LEGENDARIES = [
  { id: 56, name: 'Aurumfang', icon: 'dragon-head', cropped: true, metal: 'gold', glow: '#FF7A1A', disc: '#6B1E0E' },
  { id: 57, name: 'Tidewyrm', icon: 'sea-dragon', metal: 'gold', glow: '#2FD8FF', disc: '#0E3A5C' },
  { id: 58, name: 'Titantusk', icon: 'mammoth', metal: 'gold', glow: '#FF5FD2', disc: '#4A1457' },
  { id: 97, name: 'Silverwings', icon: 'wyvern', metal: 'silver', glow: '#7FC8FF', disc: '#1B2F5E' },
];

const SIZE = 256;
const C = SIZE / 2;

// Body gradient in icon space (0..512): light on top, the colour itself, darker at the feet.
function bodyGradient(defs, color) {
  const id = L.uid('body');
  defs.push(
    L.linear(id, [[0, L.lighten(color, 0.45)], [0.5, color], [1, L.darken(color, 0.18)]], 0, 40, 0, 480, 'userSpaceOnUse')
  );
  return `url(#${id})`;
}

function metalGradient(defs, metal) {
  const m = METALS[metal];
  const id = L.uid('metal');
  defs.push(
    L.linear(id, [[0, m.light], [0.35, m.main], [0.62, m.dark], [0.8, m.main], [1, m.light]], 0, 0, 0.35, 1)
  );
  return `url(#${id})`;
}

// Icon box for a framed stage: cropped icons grow past the frame so its edge cuts them cleanly.
function framedIconBox(kind, innerRadius) {
  const size = kind.cropped ? innerRadius * 2.15 : innerRadius * 1.7;
  const off = kind.cropped ? innerRadius * 0.12 : 0;
  return { x: C - size / 2 + off, y: C - size / 2 + off, size };
}

function clipCircle(defs, r) {
  const id = L.uid('clip');
  defs.push(`<clipPath id="${id}"><circle cx="${C}" cy="${C}" r="${r}"/></clipPath>`);
  return id;
}

function stagePlain(kind, color, d) {
  const defs = [];
  const body = [];
  const size = 204;
  body.push(
    L.outlinedIcon(d, {
      x: C - size / 2,
      y: C - size / 2 + 4,
      size,
      fill: bodyGradient(defs, color),
      outline: L.darken(color, 0.55),
      outlineWidth: 30,
      shadow: 0.35,
      defs,
    })
  );
  return L.svgDoc(SIZE, SIZE, defs, body);
}

function stageFramed(kind, color, d, stage) {
  const defs = [];
  const body = [];
  const golden = stage === 2;
  const ringR = golden ? 112 : 100;
  const ringW = golden ? 14 : 10;
  const innerR = ringR - ringW / 2;
  const disc = L.uid('disc');
  defs.push(L.radial(disc, [[0, L.lighten(color, 0.9), 0.4], [1, L.lighten(color, 0.45), 0.3]], 0.5, 0.4, 0.6));
  const shadowBlur = L.uid('blur');
  defs.push(L.blurFilter(shadowBlur, 4));
  body.push(`<circle cx="${C}" cy="${C + 6}" r="${ringR}" fill="none" stroke="#000" stroke-width="${ringW + 6}" opacity="0.3" filter="url(#${shadowBlur})"/>`);
  body.push(`<circle cx="${C}" cy="${C}" r="${innerR}" fill="url(#${disc})"/>`);

  const clip = clipCircle(defs, innerR);
  const box = framedIconBox(kind, innerR);
  body.push(
    `<g clip-path="url(#${clip})">` +
      L.outlinedIcon(d, { ...box, fill: bodyGradient(defs, color), outline: L.darken(color, 0.55), outlineWidth: 28, shadow: 0.3, defs }) +
      '</g>'
  );

  const ringFill = golden ? metalGradient(defs, 'gold') : L.lighten(color, 0.55);
  const ringEdge = golden ? METALS.gold.deep : L.darken(color, 0.5);
  body.push(`<circle cx="${C}" cy="${C}" r="${ringR}" fill="none" stroke="${ringEdge}" stroke-width="${ringW + 6}"/>`);
  body.push(`<circle cx="${C}" cy="${C}" r="${ringR}" fill="none" stroke="${ringFill}" stroke-width="${ringW}"/>`);
  body.push(`<circle cx="${C}" cy="${C}" r="${ringR - ringW / 4}" fill="none" stroke="#FFFFFF" stroke-opacity="0.45" stroke-width="2" stroke-dasharray="60 40 140 400"/>`);

  if (golden) {
    // Three stars crowning the frame mark the last stage of a chain.
    const starFill = metalGradient(defs, 'gold');
    for (const [dx, r] of [[-40, 17], [0, 22], [40, 17]]) {
      const cy = C - ringR + 12 + Math.abs(dx) * 0.2;
      body.push(`<path d="${L.starPath(C + dx, cy, r)}" fill="${starFill}" stroke="${METALS.gold.deep}" stroke-width="3" stroke-linejoin="round"/>`);
    }
  }
  return L.svgDoc(SIZE, SIZE, defs, body);
}

function legendary(kind, d) {
  const defs = [];
  const body = [];
  const m = METALS[kind.metal];
  const ringR = 96;
  const innerR = ringR - 7;

  const glow = L.uid('glow');
  defs.push(L.radial(glow, [[0.45, kind.glow, 0.85], [0.75, kind.glow, 0.35], [1, kind.glow, 0]], 0.5, 0.5, 0.5));
  body.push(`<circle cx="${C}" cy="${C}" r="${C}" fill="url(#${glow})"/>`);
  // A crown of metal spikes behind the ring sets legendary kinds apart from the golden last stages.
  const spikes = L.starPath(C, C, 126, 100, 14, -90);
  body.push(`<path d="${spikes}" fill="${metalGradient(defs, kind.metal)}" stroke="${m.deep}" stroke-width="5" stroke-linejoin="round"/>`);

  const disc = L.uid('disc');
  defs.push(L.radial(disc, [[0, L.lighten(kind.disc, 0.35)], [1, kind.disc]], 0.5, 0.35, 0.65));
  body.push(`<circle cx="${C}" cy="${C}" r="${innerR}" fill="url(#${disc})"/>`);

  const clip = clipCircle(defs, innerR);
  const box = framedIconBox(kind, innerR);
  body.push(
    `<g clip-path="url(#${clip})">` +
      L.outlinedIcon(d, { ...box, fill: metalGradient(defs, kind.metal), outline: m.deep, outlineWidth: 26, shadow: 0.45, defs }) +
      '</g>'
  );

  const ring = metalGradient(defs, kind.metal);
  body.push(`<circle cx="${C}" cy="${C}" r="${ringR}" fill="none" stroke="${m.deep}" stroke-width="20"/>`);
  body.push(`<circle cx="${C}" cy="${C}" r="${ringR}" fill="none" stroke="${ring}" stroke-width="13"/>`);
  for (const [x, y, r] of [[40, 40, 22], [222, 62, 15], [214, 218, 19], [34, 204, 12]]) {
    body.push(L.sparkle(x, y, r, '#FFFFFF', 0.95));
  }
  return L.svgDoc(SIZE, SIZE, defs, body);
}

function roster() {
  const kinds = [];
  CHAINS.forEach((chain, c) => {
    chain.kinds.forEach((kind, s) => {
      const id = c * 3 + s + 1;
      kinds.push({
        id,
        name: kind.name,
        chain: c,
        chainName: chain.name,
        stage: s,
        legendary: false,
        evolvesTo: s < 2 ? id + 1 : null,
        icon: kind.icon,
        color: chain.color,
        sprite: `Sprites/Monsters/Monster${id}`,
      });
    });
  });
  for (const kind of LEGENDARIES) {
    kinds.push({
      id: kind.id,
      name: kind.name,
      chain: -1,
      chainName: 'Legendary',
      stage: 0,
      legendary: true,
      evolvesTo: null,
      icon: kind.icon,
      color: METALS[kind.metal].main,
      sprite: `Sprites/Monsters/Monster${kind.id}`,
    });
  }
  return kinds;
}

function makeMonsters(spritesDir) {
  CHAINS.forEach((chain, c) => {
    chain.kinds.forEach((kind, s) => {
      const rel = `Monsters/Monster${c * 3 + s + 1}`;
      const d = L.iconPath(kind.icon, rel);
      L.render(rel, s === 0 ? stagePlain(kind, chain.color, d) : stageFramed(kind, chain.color, d, s));
    });
  });
  for (const kind of LEGENDARIES) {
    const rel = `Monsters/Monster${kind.id}`;
    L.render(rel, legendary(kind, L.iconPath(kind.icon, rel)));
  }
  const doc = {
    about: 'Dinosaur kinds drawn by scripts/make-art. Chain c (0-based), stage s (0-based) has id c*3+s+1; chain -1 marks a legendary kind.',
    chains: CHAINS.map((chain, c) => ({ chain: c, name: chain.name, color: chain.color })),
    kinds: roster(),
  };
  fs.writeFileSync(path.join(spritesDir, 'Monsters', 'roster.json'), JSON.stringify(doc, null, 2) + '\n');
  return doc.kinds;
}

module.exports = { makeMonsters };
