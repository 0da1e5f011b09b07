// Writes the site's service worker (sw.js) from service_worker.js: the
// version is a digest of every file of the site, so that any change of
// the site is a new version, and the same site always the same one; each
// file's own digest beside it; the index's files are what index.html and
// the manifest name.
//   node make_service_worker.js SERVICE_WORKER.js SITE_DIR
'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');

const [template, siteDir] = process.argv.slice(2);

function filesBelow(folder, prefix = '') {
  const found = [];
  for (const entry of fs.readdirSync(folder, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))) {
    const relative = prefix + entry.name;
    if (entry.isDirectory()) found.push(...filesBelow(path.join(folder, entry.name), relative + '/'));
    else if (relative !== 'sw.js') found.push(relative);
  }
  return found;
}

// Every file of the site, for the version; of those a page served over
// HTTP loads, the plain scripts left out where their deflated bytes are
// beside them (NAME.bin, web/tools/pack_script.js): those scripts are for pages
// opened from files, which have no service worker, and for a page under a
// policy that refuses eval, which the worker gives them made from the
// deflated bytes it keeps.
const every = filesBelow(siteDir);
const files = every.filter((file) => !(file.endsWith('.js') && every.includes(file.replace(/\.js$/, '.bin'))));
const digest = crypto.createHash('sha256');
for (const file of every) {
  digest.update(file + '\0');
  digest.update(fs.readFileSync(path.join(siteDir, file)));
}
const version = digest.digest('hex').slice(0, 16);
// Each file's own digest, by which the worker knows a file of its version
// from another version's that a browser's cache or a server gave it.
function fileDigest(file) {
  return crypto.createHash('sha256').update(fs.readFileSync(path.join(siteDir, file))).digest('hex').slice(0, 16);
}
const digests = Object.fromEntries(files.map((file) => [file, fileDigest(file)]));

// The files the index loads: what index.html's scripts and links (its
// style sheet, its manifest) name on the site itself, and the manifest's
// icons; not the pages it links to.
function indexFiles() {
  const named = ['index.html'];
  const index = fs.readFileSync(path.join(siteDir, 'index.html'), 'utf8');
  for (const found of index.matchAll(/<(?:script|link)\b[^>]*\b(?:src|href)="([^"#?:]+)"/g)) named.push(found[1]);
  const manifest = JSON.parse(fs.readFileSync(path.join(siteDir, 'manifest.webmanifest'), 'utf8'));
  for (const icon of manifest.icons || []) named.push(icon.src);
  const missing = named.filter((file) => !files.includes(file));
  if (missing.length > 0) {
    console.error(`make_service_worker: the index names files the site lacks: ${missing.join(', ')}`);
    process.exit(1);
  }
  return [...new Set(named)];
}

const source = fs.readFileSync(template, 'utf8')
  .replace("'@VERSION@'", JSON.stringify(version))
  .replace("['@FILES@']", JSON.stringify(files))
  .replace("['@INDEX_FILES@']", JSON.stringify(indexFiles()))
  .replace("{ '@DIGESTS@': '' }", JSON.stringify(digests));
fs.writeFileSync(path.join(siteDir, 'sw.js'), source);
