// Interface pictures (Ui/): round buttons, bonus cards, pills, panel, toggles, slider and the player's places.
'use strict';

const L = require('./make-art-lib');

const COLORS = {
  green: '#48C23C',
  orange: '#FF9A1F',
  blue: '#2F8FF0',
  red: '#F0453A',
  purple: '#9A55E0',
  teal: '#17B8A6',
  gold: '#FFB81C',
  brown: '#B8733A',
  slate: '#5C7FA8',
};

// ---- glyphs drawn in a 512 box, white ----
function leftArrow() {
  return 'M60 256 L250 80 L250 190 L452 190 L452 322 L250 322 L250 432Z';
}
function crossGlyph() {
  const k = 70; // half thickness
  return `M${256 - 150} ${256 - 150 + k} L${256 - k} 256 L${256 - 150} ${256 + 150 - k} L${256 - 150 + k} ${256 + 150} L256 ${256 + k} L${256 + 150 - k} ${256 + 150} L${256 + 150} ${256 + 150 - k} L${256 + k} 256 L${256 + 150} ${256 - 150 + k} L${256 + 150 - k} ${256 - 150} L256 ${256 - k} L${256 - 150 + k} ${256 - 150}Z`;
}
// Two opposite arrows, one above the other.
function swapGlyph() {
  const top = 'M470 170 L340 60 L340 125 L60 125 L60 215 L340 215 L340 280Z';
  const bottom = 'M42 342 L172 232 L172 297 L452 297 L452 387 L172 387 L172 452Z';
  return top + ' ' + bottom;
}
// One thick circular arrow turning anticlockwise, head at the top left.
function retryGlyph() {
  const cx = 256;
  const cy = 266;
  const ro = 190;
  const ri = 126;
  const from = -88; // degrees, where the arrow's tail starts
  const to = 165; // where the head sits
  const pt = (r, a) => `${(cx + r * Math.cos((a * Math.PI) / 180)).toFixed(1)} ${(cy + r * Math.sin((a * Math.PI) / 180)).toFixed(1)}`;
  const mid = (ro + ri) / 2;
  const headAngle = to + 48;
  return (
    `M${pt(ro, from)} A${ro} ${ro} 0 1 1 ${pt(ro, to)} L${pt(ro + 56, to)} L${pt(mid, headAngle)} ` +
    `L${pt(ri - 56, to)} L${pt(ri, to)} A${ri} ${ri} 0 1 0 ${pt(ri, from)}Z`
  );
}

// A screen with a play triangle: the sign of a rewarded video.
function videoGlyph() {
  return 'M96 110 H416 Q466 110 466 160 V352 Q466 402 416 402 H96 Q46 402 46 352 V160 Q46 110 96 110Z M206 176 V336 L346 256Z';
}

function glyph(kind, rel) {
  switch (kind.type) {
    case 'icon':
      return L.iconPath(kind.name, rel);
    case 'left':
    case 'right': // drawn flipped
      return leftArrow();
    case 'retry':
      return retryGlyph();
    case 'cross':
      return crossGlyph();
    case 'swap':
      return swapGlyph();
    case 'video':
      return videoGlyph();
    default:
      throw new Error(`unknown glyph ${kind.type}`);
  }
}

// White glyph with a dark coloured outline, centred in the box.
function glyphLayer(defs, d, color, x, y, size, flip = false) {
  return L.outlinedIcon(d, {
    x,
    y,
    size,
    fill: '#FFFFFF',
    outline: L.darken(color, 0.45),
    outlineWidth: 34,
    shadow: 0.25,
    shadowOffset: 4,
    flip,
    defs,
  });
}

// A round candy button: darker lip below, gradient face, white rim and a glossy highlight.
function roundBase(defs, color, size) {
  const c = size / 2;
  const r = size * 0.44;
  const face = L.uid('face');
  defs.push(L.linear(face, [[0, L.lighten(color, 0.3)], [0.55, color], [1, L.darken(color, 0.12)]]));
  const blur = L.uid('blur');
  defs.push(L.blurFilter(blur, size / 60));
  return [
    `<circle cx="${c}" cy="${c + size * 0.05}" r="${r + 4}" fill="#000" opacity="0.3" filter="url(#${blur})"/>`,
    `<circle cx="${c}" cy="${c + size * 0.035}" r="${r}" fill="${L.darken(color, 0.35)}"/>`,
    `<circle cx="${c}" cy="${c}" r="${r}" fill="url(#${face})" stroke="#FFFFFF" stroke-width="${size * 0.035}"/>`,
    `<ellipse cx="${c}" cy="${c - r * 0.52}" rx="${r * 0.62}" ry="${r * 0.3}" fill="#FFFFFF" opacity="0.3"/>`,
  ].join('\n');
}

function roundButton(rel, color, glyphKind, badge = false) {
  const size = 192;
  const defs = [];
  const body = [roundBase(defs, color, size)];
  const g = glyphKind.size || 104;
  body.push(glyphLayer(defs, glyph(glyphKind, `Ui/${rel}`), color, size / 2 - g / 2 + (glyphKind.dx || 0), size / 2 - g / 2, g, glyphKind.type === 'right'));
  if (badge) {
    // A small red video badge in the upper right corner.
    const bx = 150;
    const by = 38;
    body.push(`<circle cx="${bx}" cy="${by + 3}" r="32" fill="#000" opacity="0.25"/>`);
    body.push(`<circle cx="${bx}" cy="${by}" r="30" fill="${COLORS.red}" stroke="#FFFFFF" stroke-width="5"/>`);
    body.push(`<path transform="${L.iconTransform(bx - 20, by - 20, 40)}" d="${videoGlyph()}" fill="#FFFFFF" fill-rule="evenodd"/>`);
  }
  L.render(`Ui/${rel}`, L.svgDoc(size, size, defs, body));
}

// A rounded-square bonus card.
function bonusCard(rel, color, iconName) {
  const size = 192;
  const defs = [];
  const face = L.uid('face');
  defs.push(L.linear(face, [[0, L.lighten(color, 0.35)], [0.55, color], [1, L.darken(color, 0.15)]]));
  const blur = L.uid('blur');
  defs.push(L.blurFilter(blur, 3));
  const x = 14;
  const w = size - 28;
  const body = [
    `<rect x="${x}" y="${x + 10}" width="${w}" height="${w}" rx="40" fill="#000" opacity="0.3" filter="url(#${blur})"/>`,
    `<rect x="${x}" y="${x + 7}" width="${w}" height="${w}" rx="40" fill="${L.darken(color, 0.35)}"/>`,
    `<rect x="${x}" y="${x}" width="${w}" height="${w}" rx="40" fill="url(#${face})" stroke="#FFFFFF" stroke-width="7"/>`,
    `<rect x="${x + 18}" y="${x + 10}" width="${w - 36}" height="${w * 0.3}" rx="26" fill="#FFFFFF" opacity="0.28"/>`,
  ];
  const g = 116;
  body.push(glyphLayer(defs, L.iconPath(iconName, `Ui/${rel}`), color, size / 2 - g / 2, size / 2 - g / 2, g));
  L.render(`Ui/${rel}`, L.svgDoc(size, size, defs, body));
}

function pill(rel, color) {
  const w = 480;
  const h = 160;
  const defs = [];
  const face = L.uid('face');
  defs.push(L.linear(face, [[0, L.lighten(color, 0.35)], [0.5, color], [1, L.darken(color, 0.1)]]));
  const blur = L.uid('blur');
  defs.push(L.blurFilter(blur, 4));
  const r = 62;
  const body = [
    `<rect x="10" y="18" width="${w - 20}" height="${h - 30}" rx="${r}" fill="#000" opacity="0.3" filter="url(#${blur})"/>`,
    `<rect x="10" y="16" width="${w - 20}" height="${h - 30}" rx="${r}" fill="${L.darken(color, 0.35)}"/>`,
    `<rect x="10" y="6" width="${w - 20}" height="${h - 30}" rx="${r}" fill="url(#${face})" stroke="#FFFFFF" stroke-width="6"/>`,
    `<rect x="44" y="16" width="${w - 88}" height="36" rx="18" fill="#FFFFFF" opacity="0.3"/>`,
  ];
  L.render(`Ui/${rel}`, L.svgDoc(w, h, defs, body));
}

// Cream panel with a brown border; flat along its edges so it stretches as nine slices (corner radius 44).
function panel() {
  const s = 256;
  const body = [
    `<rect x="4" y="4" width="${s - 8}" height="${s - 8}" rx="44" fill="#7A4A22"/>`,
    `<rect x="12" y="12" width="${s - 24}" height="${s - 24}" rx="37" fill="#FFF3D6"/>`,
    `<rect x="22" y="22" width="${s - 44}" height="${s - 44}" rx="28" fill="none" stroke="#E8C992" stroke-width="4"/>`,
  ];
  L.render('Ui/Panel', L.svgDoc(s, s, [], body));
}

function toggle(rel, on) {
  const w = 160;
  const h = 88;
  const defs = [];
  const track = on ? COLORS.green : '#A8B2BE';
  const knobX = on ? w - 44 : 44;
  const blur = L.uid('blur');
  defs.push(L.blurFilter(blur, 2.5));
  const knob = L.uid('knob');
  defs.push(L.linear(knob, [[0, '#FFFFFF'], [1, '#DCE3EA']]));
  const body = [
    `<rect x="6" y="10" width="${w - 12}" height="${h - 20}" rx="${(h - 20) / 2}" fill="${L.darken(track, 0.3)}"/>`,
    `<rect x="6" y="8" width="${w - 12}" height="${h - 22}" rx="${(h - 22) / 2}" fill="${track}" stroke="#FFFFFF" stroke-width="4"/>`,
    `<rect x="20" y="16" width="${w - 40}" height="10" rx="5" fill="#FFFFFF" opacity="0.25"/>`,
    `<circle cx="${knobX}" cy="${h / 2 + 3}" r="32" fill="#000" opacity="0.28" filter="url(#${blur})"/>`,
    `<circle cx="${knobX}" cy="${h / 2}" r="30" fill="url(#${knob})" stroke="${L.darken(track, 0.25)}" stroke-width="3"/>`,
  ];
  L.render(`Ui/${rel}`, L.svgDoc(w, h, defs, body));
}

function slider() {
  const w = 480;
  const h = 48;
  L.render(
    'Ui/SliderBar',
    L.svgDoc(w, h, [], [
      `<rect x="4" y="8" width="${w - 8}" height="${h - 16}" rx="${(h - 16) / 2}" fill="#6B4A2A"/>`,
      `<rect x="8" y="14" width="${w - 16}" height="${h - 24}" rx="${(h - 24) / 2}" fill="#3E2A17" opacity="0.45"/>`,
    ])
  );
  const fill = L.uid('fill');
  L.render(
    'Ui/SliderFill',
    L.svgDoc(w, h, [L.linear(fill, [[0, L.lighten(COLORS.green, 0.35)], [1, L.darken(COLORS.green, 0.1)]])], [
      `<rect x="8" y="12" width="${w - 16}" height="${h - 24}" rx="${(h - 24) / 2}" fill="url(#${fill})"/>`,
      `<rect x="20" y="15" width="${w - 40}" height="5" rx="2.5" fill="#FFFFFF" opacity="0.4"/>`,
    ])
  );
  const defs = [];
  const knob = L.uid('knob');
  defs.push(L.linear(knob, [[0, '#FFFFFF'], [1, '#D5DDE6']]));
  const blur = L.uid('blur');
  defs.push(L.blurFilter(blur, 2.5));
  L.render(
    'Ui/SliderKnob',
    L.svgDoc(80, 80, defs, [
      `<circle cx="40" cy="43" r="32" fill="#000" opacity="0.3" filter="url(#${blur})"/>`,
      `<circle cx="40" cy="40" r="32" fill="${L.darken(COLORS.orange, 0.2)}"/>`,
      `<circle cx="40" cy="38" r="28" fill="url(#${knob})"/>`,
      `<circle cx="40" cy="38" r="12" fill="${COLORS.orange}"/>`,
    ])
  );
}

// An empty place and its highlighted form: a soft rounded pad with a dashed rim.
function places() {
  const s = 192;
  const rect = (extra) => `<rect x="16" y="16" width="${s - 32}" height="${s - 32}" rx="40" ${extra}/>`;
  const inner = L.uid('inner');
  const base = [
    L.radial(inner, [[0, '#FFFFFF', 0.22], [1, '#FFFFFF', 0.4]], 0.5, 0.45, 0.6),
  ];
  L.render(
    'Ui/Place',
    L.svgDoc(s, s, base, [
      rect('fill="#24401E" opacity="0.28" transform="translate(0 5)"'),
      rect(`fill="url(#${inner})"`),
      rect('fill="none" stroke="#FFFFFF" stroke-opacity="0.9" stroke-width="7" stroke-dasharray="22 14" stroke-linecap="round"'),
    ])
  );
  const glow = L.uid('glow');
  const hi = L.uid('hi');
  L.render(
    'Ui/PlaceHighlight',
    L.svgDoc(s, s, [L.blurFilter(glow, 7), L.radial(hi, [[0, '#FFF7B0', 0.35], [1, '#FFE14D', 0.6]], 0.5, 0.45, 0.6)], [
      rect(`fill="none" stroke="#FFD21F" stroke-width="18" filter="url(#${glow})"`),
      rect(`fill="url(#${hi})"`),
      rect('fill="none" stroke="#FFF2A0" stroke-width="8"'),
      rect('fill="none" stroke="#FFB300" stroke-width="3"'),
    ])
  );
}

// The red slash drawn over a round settings button while its setting is off.
function offMark() {
  const size = 192;
  const body = [
    `<line x1="44" y1="44" x2="148" y2="148" stroke="#FFFFFF" stroke-width="34" stroke-linecap="round"/>`,
    `<line x1="44" y1="44" x2="148" y2="148" stroke="${COLORS.red}" stroke-width="22" stroke-linecap="round"/>`,
  ];
  L.render('Ui/OffMark', L.svgDoc(size, size, [], body));
}

function makeUi() {
  roundButton('ButtonPlay', COLORS.green, { type: 'icon', name: 'play-button', size: 120, dx: 6 });
  roundButton('ButtonSettings', COLORS.slate, { type: 'icon', name: 'cog', size: 112 });
  roundButton('ButtonBack', COLORS.orange, { type: 'left', size: 100, dx: -4 });
  roundButton('ButtonReload', COLORS.blue, { type: 'icon', name: 'cycle', size: 108 });
  roundButton('ButtonNext', COLORS.green, { type: 'right', size: 100, dx: 4 });
  roundButton('ButtonRetry', COLORS.orange, { type: 'retry', size: 108 });
  roundButton('ButtonSkip', COLORS.purple, { type: 'icon', name: 'fast-forward-button', size: 108, dx: 4 }, true);
  roundButton('ButtonCollection', COLORS.brown, { type: 'icon', name: 't-rex-skull', size: 116 });
  roundButton('ButtonClose', COLORS.red, { type: 'cross', size: 92 });
  roundButton('ButtonSwap', COLORS.teal, { type: 'swap', size: 100 });
  roundButton('ButtonDestroy', COLORS.red, { type: 'icon', name: 'trash-can', size: 104 });
  roundButton('ButtonReward', COLORS.green, { type: 'video', size: 100 });
  roundButton('ButtonSound', COLORS.blue, { type: 'icon', name: 'speaker', size: 108 });
  roundButton('ButtonMusic', COLORS.purple, { type: 'icon', name: 'musical-notes', size: 108 });
  roundButton('ButtonVibration', COLORS.teal, { type: 'icon', name: 'vibrating-smartphone', size: 112 });
  offMark();
  bonusCard('BonusEvolve', COLORS.green, 'dna2');
  bonusCard('BonusSwitch', COLORS.blue, 'card-exchange');
  bonusCard('BonusDestroy', COLORS.red, 'bright-explosion');
  bonusCard('BonusLegendary', COLORS.gold, 'crown');
  pill('PillGreen', COLORS.green);
  pill('PillOrange', COLORS.orange);
  pill('PillBlue', COLORS.blue);
  panel();
  toggle('ToggleOn', true);
  toggle('ToggleOff', false);
  slider();
  places();
}

module.exports = { makeUi };
