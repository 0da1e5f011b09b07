// Writes the site's service worker (sw.js) from service_worker.js: the
// version is a digest of every file of the site, so that any change of
// the site is a new version, and the same site always the same one.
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

const files = filesBelow(siteDir);
const digest = crypto.createHash('sha256');
for (const file of files) {
  digest.update(file + '\0');
  digest.update(fs.readFileSync(path.join(siteDir, file)));
}
const version = digest.digest('hex').slice(0, 16);
const source = fs.readFileSync(template, 'utf8')
  .replace("'@VERSION@'", JSON.stringify(version))
  .replace('@FILES@', JSON.stringify(files));
fs.writeFileSync(path.join(siteDir, 'sw.js'), source);
