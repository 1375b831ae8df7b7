// Board tile pictures (Tiles/): the tile's face and side, and the three special tile pictures.
'use strict';

const L = require('./make-art-lib');

const S = 128;

function tileTop() {
  const defs = [];
  const face = L.uid('face');
  defs.push(L.linear(face, [[0, '#FFFBEF'], [0.6, '#FFF1D2'], [1, '#F4DDB0']], 0, 0, 0.6, 1));
  L.render(
    'Tiles/TileTop',
    L.svgDoc(S, S, defs, [
      `<rect x="3" y="3" width="${S - 6}" height="${S - 6}" rx="22" fill="#D9B77C"/>`,
      `<rect x="6" y="6" width="${S - 12}" height="${S - 12}" rx="19" fill="url(#${face})"/>`,
      `<path d="M22 10 H106 Q118 10 118 22 V28 Q64 18 10 30 V22 Q10 10 22 10Z" fill="#FFFFFF" opacity="0.6"/>`,
    ])
  );
}

function tileSide() {
  const defs = [];
  const side = L.uid('side');
  defs.push(L.linear(side, [[0, '#D8AE6A'], [1, '#A8743A']]));
  L.render(
    'Tiles/TileSide',
    L.svgDoc(S, S, defs, [
      `<rect x="3" y="3" width="${S - 6}" height="${S - 6}" rx="22" fill="#7E5224"/>`,
      `<rect x="6" y="6" width="${S - 12}" height="${S - 12}" rx="19" fill="url(#${side})"/>`,
    ])
  );
}

function specialBomb() {
  const defs = [];
  const body = [];
  const bomb = L.uid('bomb');
  defs.push(L.radial(bomb, [[0, '#6A7A9C'], [0.55, '#2E3650'], [1, '#141826']], 0.38, 0.45, 0.6));
  const d = L.iconPath('unlit-bomb', 'Tiles/SpecialBomb');
  body.push(L.outlinedIcon(d, { x: 8, y: 14, size: 112, fill: `url(#${bomb})`, outline: '#FFFFFF', outlineWidth: 30, shadow: 0.35, defs }));
  body.push(`<ellipse cx="50" cy="66" rx="13" ry="9" fill="#FFFFFF" opacity="0.5" transform="rotate(-35 50 66)"/>`);
  // The lit fuse: an orange spark at the fuse's end.
  body.push(`<path d="${L.starPath(104, 22, 20, 8, 8)}" fill="#FFB01F" stroke="#E0500F" stroke-width="3" stroke-linejoin="round"/>`);
  body.push(`<circle cx="104" cy="22" r="6" fill="#FFF6B0"/>`);
  L.render('Tiles/SpecialBomb', L.svgDoc(S, S, defs, body));
}

function specialArrow(rel, vertical, color) {
  const defs = [];
  const fill = L.uid('arrow');
  defs.push(L.linear(fill, [[0, L.lighten(color, 0.4)], [1, L.darken(color, 0.1)]]));
  const d = L.doubleArrowPath(64, 64, 116, 30, 62);
  const rot = vertical ? ' transform="rotate(90 64 64)"' : '';
  const blur = L.uid('blur');
  defs.push(L.blurFilter(blur, 2.5));
  L.render(
    rel,
    L.svgDoc(S, S, defs, [
      `<g${rot}>`,
      `<path d="${d}" fill="#000" opacity="0.3" transform="translate(${vertical ? '4 0' : '0 4'})" filter="url(#${blur})"/>`,
      `<path d="${d}" fill="${L.darken(color, 0.45)}" stroke="${L.darken(color, 0.45)}" stroke-width="12" stroke-linejoin="round"/>`,
      `<path d="${d}" fill="url(#${fill})" stroke="#FFFFFF" stroke-width="4" stroke-linejoin="round"/>`,
      '</g>',
    ])
  );
}

function makeTiles() {
  tileTop();
  tileSide();
  specialBomb();
  specialArrow('Tiles/SpecialRow', false, '#FF6A1F');
  specialArrow('Tiles/SpecialColumn', true, '#2F8FF0');
}

module.exports = { makeTiles };
