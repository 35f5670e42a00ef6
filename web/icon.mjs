// The app's icon, from one drawing: a dial in white on the page's blue, square
// to its edges (a platform rounds or masks it as its icons are). The drawing
// gives the SVG and each PNG, rendered here by sampling, so that every size is
// the same picture; a PNG holds 16 shades from blue to white, in a palette.
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { deflateSync } from "node:zlib";

const blue = [0x1a, 0x5f, 0xb4];
const white = [0xff, 0xff, 0xff];
const size = 512; // the drawing's square

// The dial: a ring with ten finger holes over three quarters of it, and a hub.
const ring = { x: 256, y: 256, outer: 184, inner: 104 };
const holes = Array.from({ length: 10 }, (_, i) => {
  const angle = ((-60 - i * 27) * Math.PI) / 180;
  return { x: 256 + 144 * Math.cos(angle), y: 256 - 144 * Math.sin(angle), r: 26 };
});
const hub = { x: 256, y: 256, r: 44 };

const round = (value) => Math.round(value * 100) / 100;
function svg() {
  const circle = ({ x, y, r }, fill) => `<circle cx="${round(x)}" cy="${round(y)}" r="${r}" fill="${fill}"/>`;
  const hex = (rgb) => `#${rgb.map((c) => c.toString(16).padStart(2, "0")).join("")}`;
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${size} ${size}">` +
    `<rect width="${size}" height="${size}" fill="${hex(blue)}"/>` +
    circle({ ...ring, r: ring.outer }, "#fff") + circle({ ...ring, r: ring.inner }, hex(blue)) +
    holes.map((hole) => circle(hole, hex(blue))).join("") + circle(hub, "#fff") + "</svg>\n";
}

// Whether a point of the drawing is white: painted in the SVG's order.
function isWhite(x, y) {
  const inside = ({ x: cx, y: cy }, r) => (x - cx) ** 2 + (y - cy) ** 2 <= r * r;
  let white_ = inside(ring, ring.outer) && !inside(ring, ring.inner);
  if (holes.some((hole) => inside(hole, hole.r))) white_ = false;
  return white_ || inside(hub, hub.r);
}

const shades = 16;
const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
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
  head.write(type, 4, "latin1");
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// Each pixel the share of its 4 by 4 samples that are white, as a shade.
function png(pixels) {
  const rows = Buffer.alloc(pixels * (pixels + 1));
  const scale = size / pixels;
  for (let py = 0; py < pixels; ++py) {
    rows[py * (pixels + 1)] = 0; // no filter
    for (let px = 0; px < pixels; ++px) {
      let count = 0;
      for (let sy = 0; sy < 4; ++sy) {
        for (let sx = 0; sx < 4; ++sx) count += isWhite((px + (sx + 0.5) / 4) * scale, (py + (sy + 0.5) / 4) * scale) ? 1 : 0;
      }
      rows[py * (pixels + 1) + 1 + px] = Math.round((count / 16) * (shades - 1));
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(pixels, 0);
  header.writeUInt32BE(pixels, 4);
  header.set([8, 3, 0, 0, 0], 8); // 8 bits, a palette, deflate, no filter, no interlace
  const palette = Buffer.from(Array.from({ length: shades }, (_, i) =>
    blue.map((c, k) => Math.round(c + ((white[k] - c) * i) / (shades - 1)))).flat());
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk("IHDR", header),
    chunk("PLTE", palette), chunk("IDAT", deflateSync(rows, { level: 9 })), chunk("IEND", Buffer.alloc(0))]);
}

// icon.svg, icon-192.png and icon-512.png in the folder.
export function writeIcons(folder) {
  writeFileSync(join(folder, "icon.svg"), svg());
  for (const pixels of [192, 512]) writeFileSync(join(folder, `icon-${pixels}.png`), png(pixels));
}
