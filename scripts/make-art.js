// Draws every picture of the game into resources/Sprites and writes resources/CREDITS.md.
// Usage: node scripts/make-art.js <game-icons package folder> <repository root>
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const L = require('./make-art-lib');
const { makeMonsters } = require('./make-art-monsters');
const { makeUi } = require('./make-art-ui');
const { makeTiles } = require('./make-art-tiles');
const { makeEffects } = require('./make-art-effects');
const { makeScenes } = require('./make-art-scenes');
const { makeFlags } = require('./make-art-flags');
const { writeCredits } = require('./make-art-credits');

function main() {
  const [iconsDir, repoRoot] = process.argv.slice(2);
  if (!iconsDir || !repoRoot) {
    console.error('usage: node make-art.js <game-icons package folder> <repository root>');
    process.exit(2);
  }
  L.loadIcons(path.join(iconsDir, 'icons.json'));
  const info = JSON.parse(fs.readFileSync(path.join(iconsDir, 'info.json'), 'utf8'));
  const version = JSON.parse(fs.readFileSync(path.join(iconsDir, 'package.json'), 'utf8')).version;
  const spritesDir = path.join(repoRoot, 'resources', 'Sprites');
  const svgDir = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-art-svg-'));
  L.setOutput(spritesDir, svgDir);
  try {
    makeMonsters(spritesDir);
    makeUi();
    makeTiles();
    makeEffects();
    makeScenes();
    makeFlags();
    writeCredits(path.join(repoRoot, 'resources', 'CREDITS.md'), info, version);
  } finally {
    fs.rmSync(svgDir, { recursive: true, force: true });
  }
  console.log(`make-art: ${L.written.length} pictures written to ${spritesDir}`);
}

main();
