// Draws the site's icons for its web app manifest: the bits of a word as a
// four-by-four grid, lit in the console's bright green on its black, at
// 192 and 512 pixels, and a maskable one whose grid keeps to the middle
// (the safe zone a phone's mask leaves whole). PNG, written here with
// node's zlib alone.
//   node make_icons.js SITE_DIR
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const kBits = 0b1011001001101101;
const kBackground = [12, 12, 12];
const kLit = [22, 198, 12];
const kDark = [58, 58, 58];

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const sum = Buffer.alloc(4);
  sum.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, sum]);
}

// `size` pixels square; the grid fills `share` of it, in the middle.
function icon(size, share) {
  const grid = Math.round(size * share);
  const start = Math.round((size - grid) / 2);
  const cell = grid / 4;
  const gap = Math.max(1, Math.round(cell * 0.12));
  const rows = [];
  for (let y = 0; y < size; y++) {
    const row = Buffer.alloc(1 + size * 3);  // filter byte 0, then RGB
    for (let x = 0; x < size; x++) {
      let colour = kBackground;
      const gx = x - start;
      const gy = y - start;
      if (gx >= 0 && gy >= 0 && gx < grid && gy < grid) {
        const column = Math.min(3, Math.floor(gx / cell));
        const line = Math.min(3, Math.floor(gy / cell));
        const inside = gx - column * cell >= gap / 2 && gx - column * cell < cell - gap / 2 &&
          gy - line * cell >= gap / 2 && gy - line * cell < cell - gap / 2;
        if (inside) colour = (kBits >> (15 - (line * 4 + column))) & 1 ? kLit : kDark;
      }
      row[1 + x * 3] = colour[0];
      row[2 + x * 3] = colour[1];
      row[3 + x * 3] = colour[2];
    }
    rows.push(row);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits a channel
  header[9] = 2;  // RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(Buffer.concat(rows), { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

const siteDir = process.argv[2];
fs.writeFileSync(path.join(siteDir, 'icon-192.png'), icon(192, 0.8));
fs.writeFileSync(path.join(siteDir, 'icon-512.png'), icon(512, 0.8));
fs.writeFileSync(path.join(siteDir, 'icon-maskable-512.png'), icon(512, 0.55));
