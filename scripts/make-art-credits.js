// Writes resources/CREDITS.md: the icon set's attribution and every icon the pictures use.
'use strict';

const fs = require('fs');
const path = require('path');
const L = require('./make-art-lib');

function writeCredits(file, info, packageVersion) {
  const author = info.author || {};
  const license = info.license || {};
  const rows = [...L.usedIcons.entries()]
    .sort(([a], [b]) => a.localeCompare(b))
    .map(([name, files]) => `| ${name} | ${[...files].sort().map((f) => `Sprites/${f}.png`).join(', ')} |`);
  const text = [
    '# Credits',
    '',
    '## Icons',
    '',
    `The creature, glyph and scenery shapes in \`resources/Sprites\` are drawn from the "${info.name}" icon set`,
    `(package \`@iconify-json/game-icons\` ${packageVersion}), author as given by the package: ${author.name} (${author.url}).`,
    'The icons are made by the contributors of https://game-icons.net, where each icon names its own author.',
    '',
    `License: ${license.title} (${license.spdx}), ${license.url} — https://creativecommons.org/licenses/by/3.0/`,
    '',
    'Changes: the icons are recoloured, outlined, shaded, framed and combined with other shapes by `scripts/make-art`.',
    'Everything else in the pictures (frames, buttons, tiles, effects, backgrounds) is drawn by that script.',
    '',
    '## Icons used',
    '',
    '| Icon | Used in |',
    '| --- | --- |',
    ...rows,
    '',
    '## Font',
    '',
    'The title in `Sprites/Ui/Logo.png` is set in DejaVu Sans Bold (Debian package fonts-dejavu-core): Bitstream Vera license,',
    'DejaVu changes in the public domain.',
    '',
  ].join('\n');
  fs.writeFileSync(file, text);
}

module.exports = { writeCredits };
